#!/usr/bin/python3
"""A key and the left button held into a scene transition and released while
it runs (tests/platform/linux/transition_game, under its own Xvfb, driven with
XTEST): once the new level has come in, each release reaches the listeners
then registered, once, and the touch of the button ends as cancelled; a key
held through the transition is not reported again, and a key pressed while it
runs is reported neither pressed nor released. The game steps its clock by a
fixed step, so the one-second fade lasts 64 frames whatever the machine's
load, and the releases are sent while it holds one of those frames before
showing it.

Usage: window_transition_test.py GAME_HOST_BINARY GAME_FOLDER
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdriver import FRAME, Failure, Game, start_xvfb  # noqa: E402

RIGHT, SHIFT, T, Q, Z = 27, 12, 143, 140, 149


def play(game):
    game.find_window(lambda lines: 'ready' in lines)
    game.move(100, 100)
    for name, code in (('Right', RIGHT), ('Shift_L', SHIFT)):
        game.key(name, True)
        game.wait('key pressed %d' % code)
    game.button(1, True)
    game.wait('touch began 0')
    game.wait('mouse down 0')
    # T starts the fade; its own release comes while the fade runs, with the
    # others, all in the frame after the one held.
    game.key('t', True)
    game.wait('transition running')
    with game.hold() as held:
        game.key('t', False)
        game.key('Right', False)
        game.move(140, 120)
        game.button(1, False)
        game.key('q', True)
    game.wait('two entered')
    if game.handled_at('two entered') <= held:
        raise Failure('the fade ended in frame %d, before the input sent while frame %d was shown' %
                      (game.handled_at('two entered'), held))
    game.key('q', False)
    for what in ('touch cancelled 0', 'mouse up 0', 'key released %d' % RIGHT, 'two released %d' % RIGHT,
                 'key released %d' % T, 'two released %d' % T):
        game.wait(what)
    # Z marks the time: what came before it came once; Shift is still held.
    game.key('z', True)
    game.key('z', False)
    game.wait('two released %d' % Z)
    lines = [line for line in game.lines() if not FRAME.match(line)]
    entered = lines.index('two entered')
    for what in ('touch cancelled 0', 'mouse up 0', 'key released %d' % RIGHT, 'key released %d' % T):
        if lines.count(what) != 1 or lines.index(what) < entered:
            raise Failure('%r is not there once after the new level came in' % what)
    if any(line.endswith(' %d' % Q) for line in lines):
        raise Failure('the key pressed during the transition was reported')
    if any(line.endswith('released %d' % SHIFT) for line in lines):
        raise Failure('the key held through the transition was reported released')
    if any(line.startswith('touch ended') or line.startswith('touch moved') for line in lines):
        raise Failure('the touch did not end as cancelled')
    game.key('Shift_L', False)
    game.wait('two released %d' % SHIFT)
    if game.count('key released %d' % SHIFT) != 1:
        raise Failure('the held key was released more than once')
    game.close()
    code = game.finish()
    if code != 0:
        raise Failure('the game ended with exit code %d' % code)


def main():
    binary, game_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix='window_transition_')
    xvfb, disp_name = start_xvfb()
    game = None
    try:
        game = Game(binary, game_dir, disp_name, work, os.path.join(work, 'events.log'),
                    settings={'GAME_HOST_DT': '0.015625'})
        play(game)
        print('window transition: the releases made during the transition arrived after it, once')
        return 0
    except Failure as e:
        print('FAIL:', e)
        if game:
            print('--- events (frame lines left out)')
            print('\n'.join(l for l in game.lines() if not FRAME.match(l)))
        return 1
    finally:
        if game:
            tail = game.stop()[-3000:]
            if tail.strip():
                print('--- game output (tail)')
                print(tail)
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
