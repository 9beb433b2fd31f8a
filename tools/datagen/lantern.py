"""The data of the example production "lantern" (examples/lantern/data/): its
15 s soundtrack. The rest of its data is its shaders, written by hand.

- soundtrack.mp3: D minor at 90 beats a minute, a low drone under slow bell
  chords and a sparse heartbeat, swelling towards the middle and dying away
  by 15 s, with the picture's fade.
"""

import numpy as np

import mastering
from common import outPath, rng
from synth import RATE, adsr, convolve, kick, midiHz, movingFilter, pan, reverbImpulse, saw, seconds, sine

FOLDER = ("examples", "lantern", "data")
SOUNDTRACK_SECONDS = 15.0
SEED = 0x1A7E2


def bell(frequency, count):
    """A struck bell: inharmonic partials, the higher dying sooner."""
    t = np.arange(count) / RATE
    partials = [(1.0, 1.0, 2.5), (2.76, 0.5, 1.2), (5.4, 0.25, 0.6), (8.93, 0.12, 0.3)]
    tone = sum(gain * np.sin(2 * np.pi * frequency * ratio * t) * np.exp(-t / decay)
               for ratio, gain, decay in partials)
    return tone * np.minimum(t / 0.003, 1.0)


def soundtrack(path):
    random = rng(SEED)
    length = int((SOUNDTRACK_SECONDS + 1.0) * RATE)
    mix = np.zeros((length, 2))

    def add(startSeconds, sound, gain, position=0.0):
        sound = pan(sound, position) if sound.ndim == 1 else sound
        start = int(round(startSeconds * RATE))
        end = min(start + len(sound), length)
        mix[start:end] += gain * sound[:end - start]

    drone = seconds(SOUNDTRACK_SECONDS)
    add(0.0, (0.5 * saw(midiHz(38), len(drone)) + sine(midiHz(26), len(drone))) *
        adsr(len(drone), 2.0, 0.5, 0.8, 2.0, SOUNDTRACK_SECONDS - 2.0), 0.18)
    beat = 60.0 / 90.0
    chords = [(62, 65, 69), (58, 62, 65), (60, 64, 67), (57, 61, 64), (62, 65, 69)]
    for bar, chord in enumerate(chords):
        start = 0.5 + 4 * beat * bar
        for index, note in enumerate(chord):
            add(start + 0.04 * index, bell(midiHz(note), int(3.5 * RATE)), 0.16, (index - 1) * 0.5)
        add(start + 2 * beat, bell(midiHz(chord[0] + 12), int(2.5 * RATE)), 0.08, 0.3 * np.sin(bar))
        if 0 < bar < len(chords) - 1:
            for step in (0, 1):
                add(start + step * 0.32, kick(random), 0.35)
    cutoff = np.interp(np.arange(length) / RATE, [0, 4, 8, 12, SOUNDTRACK_SECONDS], [500, 1800, 3500, 1500, 400])
    mix = np.stack([movingFilter(mix[:, c], cutoff, 1.0) for c in range(2)], axis=-1)
    mix = mix + 0.45 * convolve(mix, reverbImpulse(random, 2.4))
    t = np.arange(length) / RATE
    closing = SOUNDTRACK_SECONDS - 2.0
    mix *= (0.5 + 0.5 * np.cos(np.pi * np.clip((t - closing) / (SOUNDTRACK_SECONDS - closing), 0.0, 1.0)))[:, None]
    mix = mastering.compress(mix / np.abs(mix).max(), -16.0, 1.6)
    return mastering.releaseMp3(mix, path, -14.0, -1.2, SEED, "Lantern", "Kelvador")


def makeLantern():
    paths = [outPath(*FOLDER, "soundtrack.mp3")]
    loudness, peak = soundtrack(paths[0])
    print("lantern  MP3 at %.2f LUFS integrated, true peak %.2f dBTP" % (loudness, peak))
    return paths
