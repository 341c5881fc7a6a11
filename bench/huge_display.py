#!/usr/bin/env python3
"""A window on a 10000 x 10000 virtual display, the runner built before a change against the one
after it: the density the frame is drawn at, the frame's size, CPU a step on the home screen, peak
memory, and how long the program takes to end after `quit`. Runs alternate between the two
programs; each figure is the median of the runs with its spread (min-max).

    bench/huge_display.py BEFORE AFTER [RUNS] [ASSETS]   (needs Xvfb; RUNS defaults to 5)
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def start_display():
    server = subprocess.Popen(['Xvfb', '-displayfd', '1', '-screen', '0', '10000x10000x24', '-nolisten', 'tcp'],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return server, ':' + server.stdout.readline().strip()


def one_run(binary, display, assets):
    work = tempfile.mkdtemp(prefix='lumirelle-huge-')
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER='dummy')
    game = subprocess.Popen([binary, '--script', '-', '--data-dir', work + '/data', '--assets', assets,
                             '--log', work + '/log.txt'], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, env=env, text=True)

    def command(line):
        game.stdin.write(line + '\n')
        game.stdin.flush()
        return game.stdout.readline().strip()

    def cpu_seconds():
        fields = open(f'/proc/{game.pid}/stat').read().rsplit(')', 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')

    command('wait 8')
    cpu = cpu_seconds()
    wall = time.monotonic()
    command('wait 5')
    step_ms = 1000 * (cpu_seconds() - cpu) / 300
    wait_wall = time.monotonic() - wall
    json.loads(command('dump -'))
    # "ok 1 draws of W x H pixels: ...": the frame's own size, so its density.
    drawn = command('measure 1').split(' of ', 1)[-1].split(' pixels', 1)[0]
    peak = 0.0
    for line in open(f'/proc/{game.pid}/status'):
        if line.startswith('VmHWM:'):
            peak = int(line.split()[1]) / 1024
    asked = time.monotonic()
    command('quit')
    game.wait(timeout=120)
    ended = time.monotonic() - asked
    height = int(drawn.split(' x ')[1]) if ' x ' in drawn else 0
    density = f'frame {drawn}, {height / 1024:.3g} pixels a point'
    return {'step_ms': step_ms, 'wait5_s': wait_wall, 'quit_s': ended, 'peak_mib': peak, 'density': density}


def main():
    before, after = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    assets = sys.argv[4] if len(sys.argv) > 4 else os.path.join(os.path.dirname(__file__), '..', 'build',
                                                                 'release', 'resources')
    server, display = start_display()
    results = {before: [], after: []}
    try:
        for _ in range(runs):
            for binary in (before, after):
                results[binary].append(one_run(binary, display, assets))
    finally:
        server.terminate()
        server.wait()
    for name, binary in (('before', before), ('after', after)):
        rows = results[binary]
        print(f'{name}: {rows[-1]["density"]}')
        for key, unit in (('step_ms', 'ms of CPU a step'), ('wait5_s', 's of wall time for `wait 5`'),
                          ('quit_s', 's from quit to the end'), ('peak_mib', 'MiB peak')):
            values = [row[key] for row in rows]
            print(f'  {statistics.median(values):8.2f} {unit} ({min(values):.2f}-{max(values):.2f}, {len(values)} runs)')


if __name__ == '__main__':
    main()
