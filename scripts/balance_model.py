#!/usr/bin/env python3
"""Balance model of Idle Factory's economy, read from content/refdata/*.tsv.

What it models: floor gain, production interval, upgrade and build prices, build timers (each
timed floor is charged once when its timer starts and once more when it opens), common research
prices and bonuses (ProductPrice, Revenue, ResearchCost), and achievement income multipliers,
for world 100 (factories 1-3, floors 1-30). Income is treated as a continuous rate (gain per
product times products per second); conveyor latency and frame rounding are ignored.

The reference player:
  * acts at t = 0 and then every 10 seconds; each time it first collects every factory pool;
  * never watches an advertisement (no speed boost, auto-collect, flying cash, spin, prestige,
    ad skips) and never spends diamonds (no timer skips, CEOs, shop or epic research);
  * ignores tips and offline earnings, and collects achievements as soon as they are complete;
  * goal: the next floor in id order. If it is affordable (and its timer is not running) it is
    bought; otherwise the purchase with the best income gain per cash (a floor level, or a level
    of ProductPrice/Revenue research of the current world) is bought only if it does not delay
    the goal: max(timer left, (goal - cash + c) / (I + dI)) < max(timer left, (goal - cash) / I).
  * the eager player drops that last test: the best purchase is bought whenever it is affordable
    (a player who spends everything at once; a robustness check, not the target player).

Usage: balance_model.py [--content DIR] [--check] [--floors [--eager]] [--tick SECONDS]
Both players are always run; --floors prints the timeline of the reference player (of the
eager one with --eager). With --check the exit code is 1 when a target of content/BALANCE.md
is missed.
"""
import argparse
import math
import os
import sys

MAX_LEVEL = 25
WORLD = 100

# target name -> (player, metric key, lower bound or None, upper bound or None); mirrored in BALANCE.md
TARGETS = {
    'second_floor': ('reference', 't_floor_2', None, 150),
    'second_factory': ('reference', 't_floor_11', 2700, 5400),
    'world_100_complete': ('reference', 't_floor_30', 36000, 72000),
    'no_dead_end': ('reference', 'longest_wait', None, 300),
    'income_stall': ('reference', 'longest_stall', None, 3600),
    'eager_second_floor': ('eager', 't_floor_2', None, 180),
    'eager_world_100_complete': ('eager', 't_floor_30', 36000, 72000),
    'eager_longest_wait': ('eager', 'longest_wait', None, 1500),
}


def load_table(path):
    """Rows of one table as a list of dicts (line 1 ignored, line 2 names the columns)."""
    with open(path, encoding='utf-8') as f:
        text = f.read()
    lines = [p for p in text.split('\n') if p != '']
    cols = [c.strip() for c in lines[1].split('\t')]
    rows = []
    for line in lines[2:]:
        if line.strip() == '':
            continue
        cells = line.split('\t')
        rows.append({c: (cells[i].strip() if i < len(cells) else '') for i, c in enumerate(cols)})
    return rows


class Content:
    def __init__(self, root):
        ref = os.path.join(root, 'refdata')
        t = lambda n: load_table(os.path.join(ref, n + '.tsv'))
        self.floors = {int(r['FloorID']): r for r in t('floor')}
        self.speed = {int(r['Lv']): float(r['Speed']) for r in t('product')}
        self.worlds = {int(r['Index']): r for r in t('world')}
        self.research = t('upgrade')
        self.ach = t('achievement')
        self.units = [r['Part'] for r in sorted(t('units'), key=lambda r: int(r['UnitsID']))]
        self.boost = t('boost')
        self.ceo_skill = {int(r['Index']): r for r in t('ceoskill')}
        self.ceo = t('ceo')

    def gr(self, f):
        return int(self.floors[f]['GrindRate'])

    def unlock_minutes(self, f):
        return int(self.floors[f]['UnlockTime'])


class Model:
    def __init__(self, c, tick=10, eager=False):
        self.c = c
        self.tick = tick
        self.eager = eager
        w = c.worlds[WORLD]
        self.first = (int(w['StartFactory']) - 1) * 10 + 1
        self.last = int(w['EndFactory']) * 10
        self.ids = [f for f in sorted(c.floors) if self.first <= f <= self.last]
        self.lv = {f: 0 for f in self.ids}
        self.research = [r for r in c.research if r['UpgradeType'] == 'Common' and int(r['WorldID']) == WORLD]
        self.rlv = [0] * len(self.research)
        self.ach = [a for a in c.ach if int(a['WorldID']) == WORLD]
        self.ach_done = [False] * len(self.ach)
        self.count = {}
        self.ach_profit = 1.0
        self.cash = 0.0
        self.t = 0
        self.timer_end = {}
        self.events = {}
        self.next_i = 0

    # ---- formulas
    def bonus(self, kind, extra=0.0, extra_kind=None):
        b = sum(float(r['Profit']) * self.rlv[i] for i, r in enumerate(self.research) if r['ProfitType'] == kind)
        return b + (extra if extra_kind == kind else 0.0)

    def gain(self, f, lv, pp, rev):
        if lv < 1:
            return 0.0
        g = 10.0 ** (f - 1) * (7 * (lv - 1) + 10) * 2
        g *= 1 + pp
        if (f % 10 or 10) <= 3:
            g *= 1 + rev
        return g * self.ach_profit

    def speed(self, lv):
        return self.c.speed.get(lv, 0.55)

    def floor_income(self, f, lv, pp, rev):
        if lv < 1:
            return 0.0
        return self.gain(f, lv, pp, rev) / (3.0 / self.speed(lv))

    def income(self, pp=None, rev=None):
        pp = self.bonus('ProductPrice') if pp is None else pp
        rev = self.bonus('Revenue') if rev is None else rev
        return sum(self.floor_income(f, self.lv[f], pp, rev) for f in self.ids)

    def upgrade_cost(self, f):
        return 10.0 ** f * 4 * self.c.gr(f) * 3 * self.lv[f]

    def build_cost(self, f):
        w = self.c.worlds[WORLD]
        if f == 1 or (f % 10 == 1 and (f - 1) // 10 + 1 == int(w['StartFactory'])):
            return 0.0
        if f - 1 not in self.c.floors:
            return 0.0
        return 10.0 ** (f + 1) * 2 * (self.c.gr(f - 1) * 3 + 1)

    def research_cost(self, i):
        r = self.research[i]
        s = int(self.c.worlds[int(r['WorldID'])]['StartFactory'])
        fv = (self.rlv[i] + 1) * 0.43 * float(r['GrindRate']) * 2
        return 10.0 ** int(fv) * (10.0 ** (10 * (s - 1)) * int(r['BaseCost'])) * (1 + fv % 1) * (1 - self.bonus('ResearchCost'))

    # ---- player
    def produce(self, dt):
        for f in self.ids:
            if self.lv[f] > 0:
                pid = int(self.c.floors[f]['ProductID'])
                self.count[pid] = self.count.get(pid, 0.0) + self.speed(self.lv[f]) / 3.0 * dt
        total = sum(self.count.values())
        changed = False
        for i, a in enumerate(self.ach):
            if self.ach_done[i]:
                continue
            need = int(int(a['Condition']) * float(a['Difficulty']))
            pid = int(a['ProductID'])
            have = total if pid == 0 else self.count.get(pid, 0.0)
            if have >= need:
                self.ach_done[i] = True
                changed = True
                self.events.setdefault('achievements', []).append((self.t, int(a['Index'])))
        if changed:
            s = sum(float(a['Profit']) for i, a in enumerate(self.ach) if self.ach_done[i])
            self.ach_profit = max(self.ach_profit, s)

    def goal(self):
        if self.next_i >= len(self.ids):
            return None
        f = self.ids[self.next_i]
        timed = self.c.unlock_minutes(f) > 0
        if f in self.timer_end:
            left = max(0, self.timer_end[f] - self.t)
            return f, 'open', self.build_cost(f), left
        return f, 'start', self.build_cost(f) * (2 if timed else 1), 0

    def act(self):
        for _ in range(10000):
            g = self.goal()
            inc = self.income()
            if g:
                f, stage, price, left = g
                first_charge = self.build_cost(f)
                if left == 0 and self.cash >= first_charge:
                    self.cash -= first_charge
                    if stage == 'start' and self.c.unlock_minutes(f) > 0:
                        self.timer_end[f] = self.t + self.c.unlock_minutes(f) * 60
                        self.events[('timer', f)] = self.t
                    else:
                        self.timer_end.pop(f, None)
                        self.lv[f] = 1
                        self.next_i += 1
                        self.events[('built', f)] = self.t
                    continue
            best = None
            pp, rev = self.bonus('ProductPrice'), self.bonus('Revenue')
            for f in self.ids:
                if 0 < self.lv[f] < MAX_LEVEL:
                    c = self.upgrade_cost(f)
                    d = self.floor_income(f, self.lv[f] + 1, pp, rev) - self.floor_income(f, self.lv[f], pp, rev)
                    if d > 0 and (best is None or d / c > best[0]):
                        best = (d / c, c, d, 'floor', f)
            for i, r in enumerate(self.research):
                if self.rlv[i] >= int(r['Max']) or r['ProfitType'] not in ('ProductPrice', 'Revenue'):
                    continue
                c = self.research_cost(i)
                if r['ProfitType'] == 'ProductPrice':
                    d = self.income(pp=pp + float(r['Profit'])) - inc
                else:
                    d = self.income(rev=rev + float(r['Profit'])) - inc
                if d > 0 and (best is None or d / c > best[0]):
                    best = (d / c, c, d, 'research', i)
            if best is None or best[1] > self.cash:
                return
            _, c, d, kind, which = best
            if g and not self.eager:
                price, left = g[2], g[3]
                eta_old = max(left, (price - self.cash) / inc if inc > 0 else math.inf)
                eta_new = max(left, (price - self.cash + c) / (inc + d))
                if eta_new >= eta_old:
                    return
            self.cash -= c
            if kind == 'floor':
                self.lv[which] += 1
            else:
                self.rlv[which] += 1
                if self.rlv[which] == int(self.research[which]['Max']):
                    self.events[('research_max', which)] = self.t

    def cheapest_wait(self):
        """Seconds an empty wallet needs until some purchase that raises income is affordable."""
        inc = self.income()
        if inc <= 0:
            return 0.0
        waits = [self.upgrade_cost(f) / inc for f in self.ids if 0 < self.lv[f] < MAX_LEVEL]
        waits += [self.research_cost(i) / inc for i, r in enumerate(self.research)
                  if self.rlv[i] < int(r['Max']) and r['ProfitType'] in ('ProductPrice', 'Revenue')]
        g = self.goal()
        if g:
            waits.append(g[3] + self.build_cost(g[0]) / inc)
        return min(waits) if waits else math.inf

    def run(self, horizon=40 * 3600):
        self.act()
        last_growth_t, last_income = 0, self.income()
        longest = 0
        longest_wait = 0.0
        while self.t < horizon:
            self.t += self.tick
            inc = self.income()
            self.cash += inc * self.tick
            self.produce(self.tick)
            self.act()
            now = self.income()
            if now > last_income * (1 + 1e-9):
                longest = max(longest, self.t - last_growth_t)
                last_growth_t, last_income = self.t, now
            if self.next_i < len(self.ids):
                longest_wait = max(longest_wait, self.cheapest_wait())
            if self.next_i >= len(self.ids):
                break
        return {
            't_floor_2': self.events.get(('built', 2)),
            't_floor_11': self.events.get(('built', 11)),
            't_floor_21': self.events.get(('built', 21)),
            't_floor_30': self.events.get(('built', self.last)),
            'longest_stall': longest,
            'longest_wait': longest_wait,
        }


def largest_amount(c):
    """A generous bound of any amount the game can reach: the best floor with every bonus."""
    top = max(c.floors)
    gain = 10.0 ** (top - 1) * (7 * (MAX_LEVEL - 1) + 10) * 2
    ceo = 1 + sum(float(s['Add']) * 5 for s in c.ceo_skill.values() if s['CEOSkillType'] == 'Profits')
    pp = 1 + sum(float(r['Profit']) * int(r['Max']) for r in c.research
                 if r['ProfitType'] == 'ProductPrice' and int(r['WorldID']) in (0, max(c.worlds)))
    rev = 1 + sum(float(r['Profit']) * int(r['Max']) for r in c.research
                  if r['ProfitType'] == 'Revenue' and int(r['WorldID']) in (0, max(c.worlds)))
    ach = max(1.0, max(sum(float(a['Profit']) for a in c.ach if int(a['WorldID']) == w) for w in c.worlds))
    prestige = 2.0 ** 10
    first_multiple = {}
    for b in c.boost:
        first_multiple.setdefault(b['BoostType'], float(b['Multiple']))
    boosts = sum(first_multiple.values())
    per_product = gain * ceo * pp * rev * ach * prestige * boosts
    per_second = per_product * max(c.speed.values()) / 3.0 * 3.0 * 11.1  # speed boost; all floors below
    hundred_years = per_second * 100 * 365 * 86400
    upgrade = 10.0 ** top * 12 * c.gr(top) * (MAX_LEVEL - 1) * prestige * 2
    return max(hundred_years, upgrade), per_second


def fmt(s):
    if s is None:
        return 'never'
    return '%dh%02dm%02ds' % (s // 3600, s % 3600 // 60, s % 60)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument('--content', default=os.path.join(here, '..', 'content'))
    ap.add_argument('--check', action='store_true')
    ap.add_argument('--floors', action='store_true')
    ap.add_argument('--tick', type=int, default=10)
    ap.add_argument('--eager', action='store_true', help='show the eager player in the report')
    a = ap.parse_args()
    c = Content(a.content)
    results = {}
    for player in ('reference', 'eager'):
        m = Model(c, a.tick, player == 'eager')
        results[player] = m.run()
        if a.floors and (player == 'eager') == a.eager:
            report(c, m)
    for player, res in results.items():
        print('%s player: ' % player + ', '.join('%s %s' % (k, fmt(v)) for k, v in res.items()))
    big, per_second = largest_amount(c)
    print('largest amount estimate %.3g (best income %.3g/s); units cover below 1e%d' % (big, per_second, 3 * len(c.units)))
    failed = []
    for name, (player, key, lo, hi) in TARGETS.items():
        v = results[player][key]
        ok = v is not None and (lo is None or v >= lo) and (hi is None or v <= hi)
        print('%-26s %-10s %-13s %8s  bound [%s, %s]  %s' % (name, player, key, '-' if v is None else int(v), lo, hi,
                                                          'ok' if ok else 'MISSED'))
        if not ok:
            failed.append(name)
    if math.log10(big) >= 3 * len(c.units):
        print('units table too short')
        failed.append('units')
    if a.check and failed:
        return 1
    return 0


def report(c, m):
    print('floor  GR  build-min  timer-start  built      level-at-end')
    for f in m.ids:
        print('%5d %4d %6d     %10s  %10s  %3d' % (f, c.gr(f), c.unlock_minutes(f), fmt(m.events.get(('timer', f))),
                                                 fmt(m.events.get(('built', f))), m.lv[f]))
    print('research levels:', ', '.join('%s %d%s' % (r['Name'], m.rlv[i],
          ' (max at %s)' % fmt(m.events[('research_max', i)]) if ('research_max', i) in m.events else '')
          for i, r in enumerate(m.research)))
    print('achievements:', ', '.join('#%d %s' % (i, fmt(t)) for t, i in m.events.get('achievements', [])))
    print('achievement multiplier at end: x%g' % m.ach_profit)


if __name__ == '__main__':
    sys.exit(main())
