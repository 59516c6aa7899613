#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <initializer_list>

namespace platform::gl {

// Float attributes 0, 1, ... of the bound vertex array, packed one after another in each vertex
// (their sizes in floats) of the bound array buffer.
inline void PackedFloatAttributes(std::initializer_list<GLint> sizes) {
    GLsizei stride = 0;
    for (GLint s : sizes) stride += s * static_cast<GLsizei>(sizeof(float));
    GLuint index = 0;
    size_t offset = 0;
    for (GLint s : sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index++, s, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(s) * sizeof(float);
    }
}

}  // namespace platform::gl
