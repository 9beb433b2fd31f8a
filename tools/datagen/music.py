"""The soundtrack (data/soundtrack.mp3): 32 s at 120 beats a minute, so one
bar lasts two seconds, as long as one title card.

Timeline, in bars of 2 s (bar 0 starts at 0 s):
  bar 0        intro: a pad swells, a soft arpeggio, a reversed cymbal into bar 1
  bars 1-8     the build under the titles: kick and bass, then hats, then the
               clap and the pad opening, a lead teaser, a snare roll and a riser
  bars 9-13    the lift when the flyby starts (18 s): everything, with the lead
  bar 14       the ending at 28 s: one big A minor hit, and its decay fading
               to silence at 30 s
  bar 15       silence

Chords (A minor): Am | Am F C G Am F C E | Am F C F G | Am.

The production starts the music before it loads its pictures and never
resynchronises, so the music leads the picture by the start-up time (music
start to the production clock's start: 0.15-0.9 s measured on a loaded
two-core machine, more on a slow one). The program exits 30 s of picture
after that, at 30 s of music plus the lead, and the sound stops there. So the
ending is built for any lead from 0 to 3 s: the sound is over at 30 s of music,
before the exit whatever the lead (and exactly at the end of a capture, which
has none), and the hit lands 2 to 5 s before the picture's last frame.
Every other change lands on a downbeat a little before its card.
"""

import numpy as np

import mastering
from common import outPath, rng
from synth import (RATE, adsr, clap, convolve, crash, hat, kick, midiHz, movingFilter, pan, pingPongDelay,
                   reverbImpulse, riser, saw, seconds, sine, snare, spectralFilter, square, subDrop, supersaw,
                   lowpassResponse)

BAR = 2.0
BEAT = BAR / 4
LIFT_BAR = 9  # 18 s, when the flyby starts
HIT_BAR = 14  # the closing hit, 28 s
SILENT_FROM = 30.0  # the production's length: nothing sounds from here on
LENGTH_SECONDS = 32.0  # a bar of silence, so the encoder's padding has nothing to cut
TARGET_LUFS = -14.0
MAX_TRUE_PEAK_DB = -1.2  # a margin under the -1 dBTP that streaming players expect

# Chord per bar: bass root (MIDI) and the pad's voicing.
AM = (33, (57, 60, 64, 69))
F = (29, (57, 60, 65, 69))
C = (36, (55, 60, 64, 67))
G = (31, (55, 59, 62, 67))
E = (28, (56, 59, 64, 68))
CHORDS = [AM, AM, F, C, G, AM, F, C, E, AM, F, C, F, G, AM]

# The lead, (bar, beat, length in beats, MIDI note).
TEASER = [(7, 0, 1, 76), (7, 1, 0.5, 79), (7, 1.5, 0.5, 84), (7, 2, 2, 83),
          (8, 0, 2, 80), (8, 2, 1, 83), (8, 3, 1, 86)]
MELODY = [
    (9, 0, 1, 76), (9, 1, 0.5, 81), (9, 1.5, 0.5, 79), (9, 2, 1, 76), (9, 3, 0.5, 74), (9, 3.5, 0.5, 76),
    (10, 0, 1.5, 77), (10, 1.5, 0.5, 76), (10, 2, 1, 72), (10, 3, 1, 74),
    (11, 0, 1, 76), (11, 1, 0.5, 79), (11, 1.5, 0.5, 84), (11, 2, 1.5, 83), (11, 3.5, 0.5, 79),
    (12, 0, 1, 81), (12, 1, 0.5, 77), (12, 1.5, 0.5, 81), (12, 2, 1, 84), (12, 3, 0.5, 81), (12, 3.5, 0.5, 79),
    (13, 0, 1, 83), (13, 1, 1, 79), (13, 2, 1, 86), (13, 3, 1, 83),
    (HIT_BAR, 0, 2, 81),
]


def at(bar, beat=0.0):
    return bar * BAR + beat * BEAT


class Stem:
    """One instrument's stereo track over the whole piece."""

    def __init__(self):
        self.audio = np.zeros((int(LENGTH_SECONDS * RATE), 2))

    def add(self, startSeconds, sound, gain=1.0, position=0.0):
        if sound.ndim == 1:
            sound = pan(sound, position)
        start = int(round(startSeconds * RATE))
        end = min(start + len(sound), len(self.audio))
        if end > start:
            self.audio[start:end] += gain * sound[:end - start]


def timeCurve(points):
    """A per-sample curve through (seconds, value) points, linear between them."""
    t = np.arange(int(LENGTH_SECONDS * RATE)) / RATE
    times, values = zip(*points)
    return np.interp(t, times, values)


def openFilter(cutoff, startSeconds, fall):
    """Lays one note's falling filter envelope into a stem's cutoff curve."""
    begin = int(startSeconds * RATE)
    end = min(begin + len(fall), len(cutoff))
    cutoff[begin:end] = np.maximum(cutoff[begin:end], fall[:end - begin])


def drums(random, kicks):
    stem = Stem()
    kickSound, snareSound, clapSound = kick(random), snare(random), clap(random)
    closed, opened = hat(random, 0.035), hat(random, 0.22)
    for bar in range(1, HIT_BAR):
        for beat in range(4):
            last = bar in (8, HIT_BAR - 1) and beat == 3
            if not last:
                level = 0.45 if bar < 3 else (0.66 if bar < LIFT_BAR else 0.78)
                stem.add(at(bar, beat), kickSound, level)
                kicks.append(at(bar, beat))
            if bar >= 5 and beat in (1, 3) and bar != 8:
                stem.add(at(bar, beat), clapSound, 0.42 if bar < LIFT_BAR else 0.5, 0.05)
                stem.add(at(bar, beat), snareSound, 0.22 if bar < LIFT_BAR else 0.3)
            if bar >= 3:
                offbeat = (opened, 0.6) if bar >= LIFT_BAR else (closed, 0.4 + 0.04 * bar)
                stem.add(at(bar, beat + 0.5), offbeat[0], offbeat[1], 0.3)
                if bar >= 7:
                    for sixteenth in (0.25, 0.75):
                        stem.add(at(bar, beat + sixteenth), closed, 0.3, -0.35)
    # The roll into the lift: eighths, then sixteenths, then thirty-seconds, swelling.
    roll = [b * 0.5 for b in range(4)] + [2 + b * 0.25 for b in range(4)] + [3 + b * 0.125 for b in range(8)]
    for step, beat in enumerate(roll):
        stem.add(at(8, beat), snareSound, 0.12 + 0.3 * step / (len(roll) - 1), 0.1 * np.sin(step))
    # A shorter fill, sixteenths on the last beat, into the hit.
    for step in range(4):
        stem.add(at(HIT_BAR - 1, 3 + step * 0.25), snareSound, 0.25 + 0.08 * step, 0.1 * np.sin(step))
    stem.add(at(HIT_BAR), kickSound, 0.9)
    kicks.append(at(HIT_BAR))
    for moment in (at(1), at(LIFT_BAR), at(HIT_BAR)):
        stem.add(moment, crash(random), 0.33, 0.2)
    return stem


def sidechain(kicks, depth):
    """Gain that dips after every kick, so the kick punches through the pads."""
    t = np.arange(int(LENGTH_SECONDS * RATE)) / RATE
    duck = np.zeros_like(t)
    for moment in kicks:
        since = t - moment
        mask = (since >= 0) & (since < 0.4)
        duck[mask] = np.maximum(duck[mask], np.exp(-since[mask] / 0.11) * np.minimum(since[mask] / 0.004, 1.0))
    return 1.0 - depth * duck


def bass():
    stem = Stem()
    cutoff = np.full(len(stem.audio), 200.0)
    for bar in range(1, HIT_BAR):
        root = CHORDS[bar][0]
        for eighth in range(8):
            start = at(bar, eighth * 0.5)
            if bar < LIFT_BAR:
                note = root if eighth % 2 == 0 or bar < 3 else root + 12
            else:
                note = root + (12 if eighth % 2 else 0)
            length = 0.22
            t = seconds(length + 0.05)
            env = adsr(len(t), 0.004, 0.12, 0.6, 0.03, length)
            tone = 0.6 * saw(midiHz(note), len(t)) + 0.45 * sine(midiHz(note), len(t))
            level = 0.24 if bar < 3 else (0.36 if bar < LIFT_BAR else 0.45)
            stem.add(start, tone * env, level)
            # Each note opens the filter and lets it fall back: the pluck of the bass.
            peak = 900.0 if bar < LIFT_BAR else 1600.0
            openFilter(cutoff, start, 220.0 + (peak - 220.0) * np.exp(-seconds(0.25) / 0.06))
    # The last note rings under the final hit.
    t = seconds(SILENT_FROM - at(HIT_BAR))
    ring = 0.6 * saw(midiHz(33), len(t)) + 0.7 * sine(midiHz(33), len(t))
    stem.add(at(HIT_BAR), ring * adsr(len(t), 0.004, 0.5, 0.0, 0.4, 0.2), 0.7)
    cutoff[int(at(HIT_BAR) * RATE):] = 260.0
    stem.audio = np.stack([movingFilter(stem.audio[:, c], cutoff, 1.1) for c in range(2)], axis=-1)
    return stem


def pad(random):
    stem = Stem()
    for bar, (_, voicing) in enumerate(CHORDS):
        if bar == HIT_BAR:
            # The hit's chord strikes at once and dies away with the rest.
            t = seconds(SILENT_FROM - at(bar))
            env = adsr(len(t), 0.01, 0.6, 0.45, 0.6, 1.0)
        else:
            t = seconds(BAR + 0.5)
            env = adsr(len(t), 0.25 if bar == 0 else 0.06, 0.8, 0.8, 0.5 / 3.0, BAR)
        level = 0.3 if bar >= LIFT_BAR else 0.2
        for note in voicing:
            stem.add(at(bar), supersaw(midiHz(note), len(t), random) * env[:, None], level)
    # Dark at first, opening through the build, bright for the lift, closing after the hit.
    hit = at(HIT_BAR)
    cutoff = timeCurve([(0, 300), (2, 500), (10, 1200), (17.5, 3800), (18, 2600), (hit - 0.1, 5200), (hit, 4000),
                        (SILENT_FROM, 700), (LENGTH_SECONDS, 400)])
    stem.audio = np.stack([movingFilter(stem.audio[:, c], cutoff, 1.3) for c in range(2)], axis=-1)
    return stem


def arpeggio(random):
    """Sixteenth-note plucks climbing through the chord, with ping-pong echoes."""
    stem = Stem()
    cutoff = np.full(len(stem.audio), 500.0)
    pattern = [0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 3, 2, 1, 2]
    for bar in range(0, HIT_BAR):
        voicing = CHORDS[bar][1]
        for step in range(16):
            note = voicing[pattern[step]] + 12
            start = at(bar, step * 0.25)
            t = seconds(0.2)
            tone = (0.6 * square(midiHz(note), len(t)) + 0.4 * saw(midiHz(note) * 1.003, len(t)))
            stem.add(start, tone * np.exp(-t / 0.07) * np.minimum(t / 0.002, 1.0), 0.2, 0.25 * np.sin(step * 0.9))
            peak = 1500.0 + 3000.0 * min(bar / LIFT_BAR, 1.0)
            openFilter(cutoff, start, 500.0 + peak * np.exp(-seconds(0.125) / 0.04))
    stem.audio = np.stack([movingFilter(stem.audio[:, c], cutoff, 1.4) for c in range(2)], axis=-1)
    stem.audio = pingPongDelay(stem.audio, 3 * BEAT / 4, 0.42, taps=6, tone=3500.0)
    return stem


def lead():
    stem = Stem()
    for notes, level, brightness in ((TEASER, 0.14, 1800.0), (MELODY, 0.3, 5200.0)):
        for bar, beat, beats, note in notes:
            length = beats * BEAT
            t = seconds(length + 0.4)
            # Vibrato creeps in on held notes.
            depth = 0.006 * np.clip((t - 0.18) / 0.3, 0.0, 1.0)
            freq = midiHz(note) * (1.0 + depth * np.sin(2 * np.pi * 5.6 * t))
            tone = 0.55 * saw(freq, len(t)) + 0.45 * square(freq * 1.004, len(t), 0.25)
            tone = spectralFilter(tone, lambda f, b=brightness: lowpassResponse(f, b, 0.9))
            release = 0.6 if bar == HIT_BAR else 0.08
            stem.add(at(bar, beat), tone * adsr(len(t), 0.008, 0.3, 0.75, release, length * 0.92), level, -0.1)
    stem.audio = pingPongDelay(stem.audio, 3 * BEAT / 2, 0.35, taps=5, tone=3000.0)
    return stem


def effects(random):
    stem = Stem()
    # A reversed cymbal swells into the first downbeat.
    swell = crash(random, 1.2)[::-1]
    stem.add(at(1) - len(swell) / RATE, swell, 0.22)
    stem.add(at(8), riser(random, BAR), 0.5)
    for moment, level in ((at(LIFT_BAR), 0.75), (at(HIT_BAR), 0.9)):
        stem.add(moment, subDrop(), level)
    # After the final hit a falling noise sweep trails its decay.
    length = SILENT_FROM - at(HIT_BAR)
    fall = riser(random, length)[::-1]
    stem.add(at(HIT_BAR), fall * np.exp(-seconds(length) / 0.6), 0.3)
    return stem


def arrange():
    random = rng(0x5A7D)
    kicks = []
    drumStem = drums(random, kicks)
    duck = sidechain(kicks, 0.6)[:, None]
    bassStem, padStem, arpStem, leadStem, fxStem = bass(), pad(random), arpeggio(random), lead(), effects(random)
    dry = (drumStem.audio + (bassStem.audio + padStem.audio + arpStem.audio) * duck + leadStem.audio
           + fxStem.audio)
    send = (0.10 * drumStem.audio + 0.45 * padStem.audio + 0.5 * arpStem.audio + 0.45 * leadStem.audio
            + 0.4 * fxStem.audio)
    wet = convolve(send, reverbImpulse(random))
    mix = dry + 0.5 * wet
    return mix * endingFade()[:, None]


def endingFade():
    """Gain that lets the hit's first half second ring out in full, then closes
    (raised cosine) to silence at SILENT_FROM; the echoes and the reverb would
    ring on past it."""
    t = np.arange(int(LENGTH_SECONDS * RATE)) / RATE
    start = at(HIT_BAR) + 0.5
    x = np.clip((t - start) / (SILENT_FROM - start), 0.0, 1.0)
    return 0.5 + 0.5 * np.cos(np.pi * x)


def makeSoundtrack():
    mix = arrange()
    mix = mastering.compress(mix / np.abs(mix).max(), -16.0, 1.6)
    path = outPath("data", "soundtrack.mp3")
    loudness, peak = mastering.releaseMp3(mix, path, TARGET_LUFS, MAX_TRUE_PEAK_DB, 0xD17E, "Flyby Ever", "Kelvador")
    print("music    MP3 at %.2f LUFS integrated, true peak %.2f dBTP" % (loudness, peak))
    return [path]
