#!/usr/bin/env python3
"""Checks the balance tables in content/refdata: columns, cell types, enum names, keys and the
cross references between tables. Prints one line per problem; exit code 1 when there is any.

Usage: check_tables.py [--content DIR]
"""
import argparse
import os
import re
import sys

ENUMS = {
    'FactoryType': ['Hamster', 'Cow', 'Sheep'],
    'ProductType': ['Battery', 'Milk', 'Wool'],
    'CEOSkillType': ['AwayTime', 'AwayProfit', 'UpgradePrice1', 'UpgradePrice2', 'Profits', 'FactorTime', 'FloorTime'],
    'BoostType': ['Boost_x2', 'Boost_x4', 'Boost_x5', 'Boost_x10', 'Boost_x20', 'Boost_x50', 'Boost_x100',
                  'Boost_x500', 'Boost_x1000'],
    'ItemType': ['TimeWarp', 'Boost'],
    'UnLockType': ['None', 'Gold', 'Task', 'AD', 'Diamond'],
    'UpgradeType': ['Common', 'Epic'],
    'ProfitType': ['ConveyorSpeed', 'ProductPrice', 'Efficiency', 'Revenue', 'AutoCollectTime', 'BoostTime',
                   'ResearchCost', 'GoldProduct', 'FreeCash'],
    'MissionType': ['Null', 'UnlockFactory', 'ReachFloor', 'ReachFloorAny', 'PlayTime', 'Earn', 'Spend'],
    'MissionMethod': ['Global', 'Single'],
    'RewardType': ['Coin', 'Item', 'Diamond'],
    'AchievementType': ['Product'],
    'TaskType': ['Nothing', 'SignInDay', 'GradeNum', 'BestScore', 'GameTimes', 'ReliveTimes'],
    'TipGiftType': ['None', 'Cash', 'GoldProduct'],
    'TipGuideType': ['Upgrade', 'Research', 'Achievement', 'Mission', 'Farm', 'Shop', 'GoldItem', 'Spin'],
    'TipGuildShowType': ['Sigle', 'Random'],
}

I, F, S, B = 'int', 'float', 'str', 'bool'
# table -> key column, [(column, reader or enum name)] in the order the record reads them
TABLES = {
    'floor': ('FloorID', [('FloorID', I), ('Factory', I), ('GrindRate', I), ('UnlockTime', I), ('FactoryType', 'FactoryType'),
                          ('ProductID', I), ('ProductType', 'ProductType'), ('TipModel', I)]),
    'product': ('Lv', [('Lv', I), ('Speed', F)]),
    'units': ('UnitsID', [('UnitsID', I), ('Part', S)]),
    'world': ('Index', [('Index', I), ('WorldID', I), ('MapName', S), ('StartFactory', I), ('EndFactory', I)]),
    'map': ('Index', [('Index', I), ('MapName', S), ('ShowZoo', B), ('FactoryType', 'FactoryType')]),
    'ceo': ('Index', [('Index', I), ('Name', S), ('Skills', S), ('Probability', I), ('Cost', I), ('Icon', S), ('Desc', S),
                      ('BuildingID', I), ('BuildingName', S)]),
    'ceoskill': ('Index', [('Index', I), ('CEOSkillType', 'CEOSkillType'), ('Desc', S), ('Add', F)]),
    'boost': ('Index', [('Index', I), ('BoostType', 'BoostType'), ('Multiple', F), ('Time', I), ('IconStr', S)]),
    'shop': ('ItemId', [('ItemId', I), ('UnLockType', 'UnLockType'), ('ItemType', 'ItemType'), ('Param', I), ('Value', I),
                        ('Desc', S)]),
    'mission': ('MissionId', [('MissionId', I), ('MissionType', 'MissionType'), ('MissionMethod', 'MissionMethod'),
                              ('FactorId', I), ('Condition', I), ('Desc', S), ('RewardType', 'RewardType'), ('RewardValue', I)]),
    'spin': ('Index', [('Index', I), ('RewardType', 'RewardType'), ('Value', I), ('Probability', I)]),
    'upgrade': ('Index', [('Index', I), ('WorldID', I), ('UpgradeType', 'UpgradeType'), ('Name', S), ('Icon', S), ('Desc', S),
                          ('BaseCost', I), ('Profit', F), ('ProfitType', 'ProfitType'), ('Max', I), ('GrindRate', F)]),
    'achievement': ('Index', [('Index', I), ('WorldID', I), ('AchievementType', 'AchievementType'), ('Desc', S),
                              ('ProductID', I), ('Condition', I), ('Profit', F), ('Difficulty', F)]),
    'tipgift': ('Index', [('Index', I), ('TipGiftType', 'TipGiftType'), ('Desc', S)]),
    'tipguide': ('Index', [('Index', I), ('TipGuideType', 'TipGuideType'), ('IconStr', S), ('Desc', S),
                           ('TipGuildShowType', 'TipGuildShowType'), ('Time', F)]),
    'tipnews': ('Index', [('Index', I), ('Title', S), ('Desc', S)]),
    'sign': ('Day', [('Day', I), ('RewardType', 'RewardType'), ('RewardNum', I)]),
    'task': ('TaskId', [('TaskId', I), ('TaskType', 'TaskType'), ('Condition', I)]),
}

INT_RE = re.compile(r'^[+-]?\d+$')
FLOAT_RE = re.compile(r'^[+-]?(\d+(\.\d*)?|\.\d+)$')
PLACEHOLDER_RE = re.compile(r'\{[^}]*\}|[{}]')
INT32 = (-2 ** 31, 2 ** 31 - 1)

problems = []


def bad(table, msg):
    problems.append('%s: %s' % (table, msg))


def read(root, name):
    path = os.path.join(root, 'refdata', name + '.tsv')
    if not os.path.exists(path):
        bad(name, 'file missing')
        return None
    raw = open(path, 'rb').read()
    if b'\r' in raw:
        bad(name, 'carriage return in file (use plain line feeds)')
    text = raw.decode('utf-8')
    lines = text.split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    if len(lines) < 2:
        bad(name, 'needs a description line and a field line')
        return None
    for n, line in enumerate(lines, 1):
        if line == '' or line.strip() == '':
            bad(name, 'line %d is blank' % n)
    key, cols = TABLES[name]
    want = [c for c, _ in cols]
    got = lines[1].split('\t')
    if got != want:
        bad(name, 'columns %r, expected %r' % (got, want))
    rows = []
    keys = set()
    for n, line in enumerate(lines[2:], 3):
        cells = line.split('\t')
        if len(cells) != len(want):
            bad(name, 'line %d has %d cells, expected %d' % (n, len(cells), len(want)))
        row = {}
        for i, (col, kind) in enumerate(cols):
            v = cells[i] if i < len(cells) else ''
            if v != v.strip():
                bad(name, 'line %d column %s has surrounding spaces' % (n, col))
            v = v.strip()
            row[col] = v
            if kind == I:
                if not INT_RE.match(v) or not INT32[0] <= int(v) <= INT32[1]:
                    bad(name, 'line %d column %s: %r is not a 32-bit integer' % (n, col, v))
            elif kind == F:
                if not FLOAT_RE.match(v):
                    bad(name, 'line %d column %s: %r is not a number' % (n, col, v))
            elif kind == B:
                if v not in ('true', 'false'):
                    bad(name, 'line %d column %s: %r is not true/false' % (n, col, v))
            elif kind != S:
                if v not in ENUMS[kind]:
                    bad(name, 'line %d column %s: %r is not a member of %s' % (n, col, v, kind))
        if cells[0] in keys:
            bad(name, 'line %d: key %r repeats' % (n, cells[0]))
        keys.add(cells[0])
        row['_line'] = n
        rows.append(row)
    ints = [int(r[key]) for r in rows if INT_RE.match(r[key])]
    if len(set(ints)) != len(ints):
        bad(name, 'key values repeat after number parsing')
    return rows


def num(r, c):
    try:
        return int(r[c])
    except ValueError:
        return float(r[c]) if FLOAT_RE.match(r[c]) else 0


def placeholders(text):
    return sorted(set(PLACEHOLDER_RE.findall(text)))


def check_format(table, r, col, allowed):
    got = placeholders(r[col])
    if got != sorted(allowed):
        bad(table, 'line %d %s %r uses placeholders %s, expected %s' % (r['_line'], col, r[col], got, sorted(allowed)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument('--content', default=os.path.join(here, '..', 'content'))
    root = ap.parse_args().content
    t = {name: read(root, name) for name in TABLES}
    if any(v is None for v in t.values()):
        for p in problems:
            print(p)
        return 1

    worlds = {num(r, 'Index'): r for r in t['world']}
    maps = {num(r, 'Index'): r for r in t['map']}
    floors = {num(r, 'FloorID'): r for r in t['floor']}

    # worlds: consecutive from 100, contiguous factory ranges
    idx = sorted(worlds)
    if idx != list(range(100, 100 + len(idx))):
        bad('world', 'indexes %s are not consecutive from 100' % idx)
    expect_start = 1
    for w in idx:
        s, e = num(worlds[w], 'StartFactory'), num(worlds[w], 'EndFactory')
        if s != expect_start or e < s:
            bad('world', 'world %d covers factories %d-%d, expected to start at %d' % (w, s, e, expect_start))
        expect_start = e + 1
    factories = list(range(1, expect_start))
    world_of = {}
    for w in idx:
        for f in range(num(worlds[w], 'StartFactory'), num(worlds[w], 'EndFactory') + 1):
            world_of[f] = w

    # maps: one per factory
    if sorted(maps) != factories:
        bad('map', 'factory ids %s, expected %s' % (sorted(maps), factories))
    for r in t['map']:
        if not r['MapName']:
            bad('map', 'line %d has no template name' % r['_line'])

    # floors: 1..10*n, ten per factory, animal and product consistent with the map
    if sorted(floors) != list(range(1, 10 * len(factories) + 1)):
        bad('floor', 'floor ids are not 1..%d' % (10 * len(factories)))
    if [num(r, 'FloorID') for r in t['floor']] != sorted(floors):
        bad('floor', 'rows are not in floor id order')
    product_of = {'Hamster': 'Battery', 'Cow': 'Milk', 'Sheep': 'Wool'}
    for fid, r in floors.items():
        fac = num(r, 'Factory')
        if fac != (fid - 1) // 10 + 1:
            bad('floor', 'floor %d belongs to factory %d, expected %d' % (fid, fac, (fid - 1) // 10 + 1))
        if fac in maps and maps[fac]['FactoryType'] != r['FactoryType']:
            bad('floor', 'floor %d animal %s differs from its map %s' % (fid, r['FactoryType'], maps[fac]['FactoryType']))
        if product_of.get(r['FactoryType']) != r['ProductType']:
            bad('floor', 'floor %d: %s do not make %s' % (fid, r['FactoryType'], r['ProductType']))
        if num(r, 'GrindRate') < 1 or num(r, 'UnlockTime') < 0 or num(r, 'TipModel') < 1 or num(r, 'ProductID') < 1:
            bad('floor', 'floor %d has a non-positive weight, model or product, or a negative build time' % fid)
    for fac in factories:
        pids = {num(floors[f], 'ProductID') for f in floors if num(floors[f], 'Factory') == fac}
        if len(pids) != 1:
            bad('floor', 'factory %d mixes product ids %s' % (fac, sorted(pids)))
    start_floors = {(num(worlds[w], 'StartFactory') - 1) * 10 + 1 for w in worlds}
    if floors and num(floors.get(1, {'UnlockTime': '0'}), 'UnlockTime') != 0:
        bad('floor', 'floor 1 should open at once')

    # products: levels 1..25, speeds rising
    lv = [num(r, 'Lv') for r in t['product']]
    if lv != list(range(1, 26)):
        bad('product', 'levels %s, expected 1..25' % lv)
    sp = [num(r, 'Speed') for r in t['product']]
    if any(b < a for a, b in zip(sp, sp[1:])) or (sp and sp[0] <= 0):
        bad('product', 'speeds must be positive and never fall')

    # units: keys 0..N-1, non-empty unique suffixes
    uk = [num(r, 'UnitsID') for r in t['units']]
    if uk != list(range(len(uk))):
        bad('units', 'keys are not 0..%d without gaps' % (len(uk) - 1))
    parts = [r['Part'] for r in t['units']]
    if any(not p for p in parts) or len(set(parts)) != len(parts):
        bad('units', 'suffixes must be non-empty and unique')
    if 3 * len(uk) < 309:
        bad('units', '%d rows cover amounts below 1e%d only; doubles reach 1.8e308' % (len(uk), 3 * len(uk)))

    # CEOs and skills
    skills = {num(r, 'Index'): r for r in t['ceoskill']}
    used_skills = set()
    for r in t['ceo']:
        keys = r['Skills'].split(',')
        for k in keys:
            if not INT_RE.match(k) or int(k) not in skills:
                bad('ceo', 'line %d skill %r has no skill row' % (r['_line'], k))
            else:
                used_skills.add(int(k))
        if num(r, 'Probability') <= 0 or num(r, 'Cost') < 2:
            bad('ceo', 'line %d needs a positive weight and a cost of at least 2' % r['_line'])
        if PLACEHOLDER_RE.search(r['Desc'] + r['Name']):
            bad('ceo', 'line %d text holds braces' % r['_line'])
    for k in skills:
        if k not in used_skills:
            bad('ceoskill', 'skill %d is used by no CEO' % k)
    kinds = {skills[k]['CEOSkillType'] for k in used_skills if k in skills}
    for kind in ENUMS['CEOSkillType']:
        if kind not in kinds:
            bad('ceoskill', 'no CEO has a %s skill' % kind)
    for r in t['ceoskill']:
        check_format('ceoskill', r, 'Desc', ['{0}'])
    for kind in ENUMS['CEOSkillType']:
        total = sum(num(skills[k], 'Add') * 5 for c in t['ceo'] for k in map(int, filter(INT_RE.match, c['Skills'].split(',')))
                    if k in skills and skills[k]['CEOSkillType'] == kind)
        if total <= -0.9:
            bad('ceoskill', '%s adds up to %g at the top level (a price or time would reach zero)' % (kind, total))

    # boosts: every kind, one multiple per kind, distinct multiples between kinds
    boosts = {num(r, 'Index'): r for r in t['boost']}
    first_mul = {}
    for r in t['boost']:
        k = r['BoostType']
        if k in first_mul and num(r, 'Multiple') != first_mul[k]:
            bad('boost', 'line %d: %s has a second multiple %s' % (r['_line'], k, r['Multiple']))
        first_mul.setdefault(k, num(r, 'Multiple'))
        if num(r, 'Time') <= 0 or num(r, 'Multiple') <= 1:
            bad('boost', 'line %d needs a positive time and a multiple above 1' % r['_line'])
    for k in ENUMS['BoostType']:
        if k not in first_mul:
            bad('boost', 'no row for %s' % k)
    if len(set(first_mul.values())) != len(first_mul):
        bad('boost', 'two kinds share a multiple')

    # shop
    for r in t['shop']:
        u, it = r['UnLockType'], r['ItemType']
        if u not in ('Diamond', 'Gold', 'None', 'Task'):
            bad('shop', 'line %d: unlock kind %s cannot be bought' % (r['_line'], u))
        if u == 'Task' and num(r, 'Param') not in {num(x, 'TaskId') for x in t['task']}:
            bad('shop', 'line %d names no task' % r['_line'])
        if it == 'Boost' and num(r, 'Value') not in boosts:
            bad('shop', 'line %d names boost row %s, which does not exist' % (r['_line'], r['Value']))
        if it == 'TimeWarp' and num(r, 'Value') <= 0:
            bad('shop', 'line %d: time warp of no seconds' % r['_line'])
        check_format('shop', r, 'Desc', ['{0}'] if u in ('Gold', 'Task') else [])
    for r in t['shop']:
        if r['UnLockType'] in ('Gold', 'None'):
            bad('shop', 'line %d: a %s item costs nothing and can be taken again at once' % (r['_line'], r['UnLockType']))
    for it in ENUMS['ItemType']:
        if not any(r['ItemType'] == it and r['UnLockType'] == 'Diamond' for r in t['shop']):
            bad('shop', 'no diamond-priced %s item' % it)

    # missions
    # The factory a row needs reached, so that a row never waits for a later world than the rows after it.
    def needs(r):
        mt = r['MissionType']
        if mt == 'ReachFloor':
            return num(r, 'FactorId')
        if mt == 'ReachFloorAny':
            return (num(r, 'Condition') - 1) // 10 + 1
        return num(r, 'Condition')
    latest = 0
    for r in reversed(t['mission']):
        if latest and needs(r) > latest:
            bad('mission', 'line %d needs factory %d before later rows that need only factory %d: it would hold a mission slot' % (r['_line'], needs(r), latest))
        latest = needs(r) if not latest else min(latest, needs(r))
    for r in t['mission']:
        mt, fid = r['MissionType'], num(r, 'FactorId')
        if mt not in ('UnlockFactory', 'ReachFloor', 'ReachFloorAny'):
            bad('mission', 'line %d: %s is not a table mission kind' % (r['_line'], mt))
        if mt == 'ReachFloor':
            if fid not in maps:
                bad('mission', 'line %d: factory %d does not exist' % (r['_line'], fid))
            if not 1 <= num(r, 'Condition') <= 10:
                bad('mission', 'line %d: a factory has floors 1-10' % r['_line'])
            check_format('mission', r, 'Desc', ['{0}', '{1}'])
        else:
            if fid != 0:
                bad('mission', 'line %d: %s progress is counted without a factory, FactorId must be 0' % (r['_line'], mt))
            check_format('mission', r, 'Desc', ['{0}'])
        if mt == 'ReachFloorAny' and num(r, 'Condition') not in floors:
            bad('mission', 'line %d: floor %s does not exist' % (r['_line'], r['Condition']))
        if mt == 'UnlockFactory' and not 1 <= num(r, 'Condition') <= len(factories):
            bad('mission', 'line %d: there are not %s factories' % (r['_line'], r['Condition']))
        if num(r, 'RewardValue') <= 0 or r['RewardType'] != 'Diamond':
            bad('mission', 'line %d: rewards are positive diamonds' % r['_line'])
        if num(r, 'Condition') <= 0:
            bad('mission', 'line %d: target must be positive' % r['_line'])

    # spin
    if len(t['spin']) != 8:
        bad('spin', 'the wheel has 8 sectors, table has %d rows' % len(t['spin']))
    for r in t['spin']:
        if r['RewardType'] not in ('Coin', 'Diamond') or num(r, 'Value') <= 0 or num(r, 'Probability') <= 0:
            bad('spin', 'line %d needs a Coin or Diamond reward, a positive value and weight' % r['_line'])

    # research
    profit_kinds = set()
    for r in t['upgrade']:
        w, ut, kind = num(r, 'WorldID'), r['UpgradeType'], r['ProfitType']
        profit_kinds.add(kind)
        if kind == 'FreeCash':
            bad('upgrade', 'line %d: FreeCash has no effect' % r['_line'])
        if ut == 'Common' and w not in worlds:
            bad('upgrade', 'line %d: common research needs an existing world, not %d' % (r['_line'], w))
        if ut == 'Epic' and w != 0:
            bad('upgrade', 'line %d: epic research belongs to every world (0)' % r['_line'])
        if num(r, 'Max') <= 0 or num(r, 'BaseCost') <= 0 or num(r, 'Profit') <= 0 or num(r, 'GrindRate') <= 0:
            bad('upgrade', 'line %d needs positive max, cost, profit and growth' % r['_line'])
        check_format('upgrade', r, 'Desc', ['{0}'])
    for kind in ENUMS['ProfitType']:
        if kind != 'FreeCash' and kind not in profit_kinds:
            bad('upgrade', 'no research of kind %s' % kind)
    for w in list(worlds) + [None]:
        for kind in ('ResearchCost', 'GoldProduct'):
            total = sum(num(r, 'Profit') * num(r, 'Max') for r in t['upgrade']
                        if r['ProfitType'] == kind and num(r, 'WorldID') in (0, w))
            limit = 0.9 if kind == 'ResearchCost' else 3.5
            if total >= limit:
                bad('upgrade', '%s adds up to %g in world %s (limit %g)' % (kind, total, w, limit))
    for w in worlds:
        if not any(r['UpgradeType'] == 'Common' and num(r, 'WorldID') == w for r in t['upgrade']):
            bad('upgrade', 'world %d has no common research' % w)

    # achievements
    products_of_world = {}
    for f in floors.values():
        products_of_world.setdefault(world_of.get(num(f, 'Factory')), set()).add(num(f, 'ProductID'))
    for r in t['achievement']:
        w, pid = num(r, 'WorldID'), num(r, 'ProductID')
        if w not in worlds:
            bad('achievement', 'line %d: world %d does not exist' % (r['_line'], w))
        elif pid != 0 and pid not in products_of_world.get(w, set()):
            bad('achievement', 'line %d: product %d is not made in world %d' % (r['_line'], pid, w))
        if int(num(r, 'Condition') * num(r, 'Difficulty')) <= 0 or num(r, 'Profit') <= 0:
            bad('achievement', 'line %d needs a positive target and profit' % r['_line'])
        check_format('achievement', r, 'Desc', ['{0}'])
    for w in worlds:
        for pid in sorted(products_of_world.get(w, set())) + [0]:
            if not any(num(r, 'WorldID') == w and num(r, 'ProductID') == pid for r in t['achievement']):
                bad('achievement', 'world %d has no achievement for product %d' % (w, pid))

    # tips
    gift_kinds = [r['TipGiftType'] for r in t['tipgift']]
    for kind in ('Cash', 'GoldProduct'):
        if kind not in gift_kinds:
            bad('tipgift', 'no %s gift' % kind)
    if 'None' in gift_kinds:
        bad('tipgift', 'a None gift opens nothing and is never returned')
    guide_kinds = {r['TipGuideType'] for r in t['tipguide']}
    for kind in ENUMS['TipGuideType']:
        if kind != 'Farm' and kind not in guide_kinds:
            bad('tipguide', 'no %s guide' % kind)
    for r in t['tipguide']:
        if num(r, 'Time') <= 0 or not r['IconStr']:
            bad('tipguide', 'line %d needs a positive cooldown and an icon' % r['_line'])
    for name, cols in (('tipgift', ['Desc']), ('tipguide', ['Desc']), ('tipnews', ['Title', 'Desc'])):
        for r in t[name]:
            for c in cols:
                if not r[c] or PLACEHOLDER_RE.search(r[c]):
                    bad(name, 'line %d %s is empty or holds braces' % (r['_line'], c))

    # sign-in and tasks
    days = [num(r, 'Day') for r in t['sign']]
    if days != list(range(1, len(days) + 1)):
        bad('sign', 'days are not 1..%d' % len(days))
    for r in t['sign']:
        if r['RewardType'] != 'Coin' or num(r, 'RewardNum') <= 0:
            bad('sign', 'line %d: the calendar pays positive cash' % r['_line'])
    for r in t['task']:
        if r['TaskType'] == 'Nothing' or num(r, 'Condition') <= 0:
            bad('task', 'line %d needs a counter kind and a positive target' % r['_line'])

    for p in problems:
        print(p)
    print('%d tables checked, %d problem(s)' % (len(t), len(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
