#pragma once

#include <memory>
#include <string>

#include "app/GameHost.h"

namespace game {

// The headless host's display: an OpenGL ES context without a surface and an off-screen
// picture of the host's size. Without a context the game runs on undrawn and screenshots fail.
class OffscreenDisplay final : public HostDisplay {
public:
    // Logs one line when no context can be had.
    OffscreenDisplay(GameHost& host, int width, int height);
    ~OffscreenDisplay() override;

    bool drawing() const;
    const std::string& problem() const { return m_problem; }
    std::string Screenshot(const std::string& path) override;

private:
    struct Gl;
    GameHost& m_host;
    int m_width;
    int m_height;
    std::unique_ptr<Gl> m_gl;
    std::string m_problem;
};

}  // namespace game
