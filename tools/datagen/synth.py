"""Sound building blocks for the soundtrack: oscillators, filters, envelopes,
the drum kit and the delay and reverb, all vectorised with NumPy.

Filters that move over time (a pad opening through the build, a pluck's
envelope) are done on a short-time spectrum: each 23 ms frame is shaped by the
filter's response at that moment and the frames are added back together. That
keeps everything in NumPy with no per-sample Python loop.
"""

import numpy as np

RATE = 44100


def seconds(n):
    return np.arange(int(round(n * RATE)), dtype=np.float64) / RATE


def midiHz(note):
    return 440.0 * 2.0 ** ((np.asarray(note, np.float64) - 69.0) / 12.0)


def phaseOf(freq, length, start=0.0):
    """Running phase in cycles for a constant or per-sample frequency."""
    freq = np.broadcast_to(np.asarray(freq, np.float64), (length,))
    return start + np.cumsum(freq) / RATE - freq[0] / RATE


def polyBlep(t, dt):
    # Rounds off the jump of a naive saw so it does not alias.
    out = np.zeros_like(t)
    low = t < dt
    x = t[low] / dt[low]
    out[low] = x + x - x * x - 1.0
    high = t > 1.0 - dt
    x = (t[high] - 1.0) / dt[high]
    out[high] = x * x + x + x + 1.0
    return out


def saw(freq, length, start=0.0):
    phase = phaseOf(freq, length, start)
    t = phase % 1.0
    dt = np.broadcast_to(np.asarray(freq, np.float64), (length,)) / RATE
    return 2.0 * t - 1.0 - polyBlep(t, dt)


def square(freq, length, start=0.0):
    return 0.5 * (saw(freq, length, start) - saw(freq, length, start + 0.5))


def sine(freq, length, start=0.0):
    return np.sin(2.0 * np.pi * phaseOf(freq, length, start))


def adsr(length, attack, decay, sustain, release, gate):
    """Envelope of 'length' samples; the note is held for 'gate' seconds."""
    t = np.arange(length) / RATE
    decaying = sustain + (1.0 - sustain) * np.exp(-(t - attack) / max(decay, 1e-9))
    env = np.where(t < attack, t / max(attack, 1e-9), decaying)
    held = env[min(int(gate * RATE), length - 1)]
    after = t > gate
    env[after] = held * np.exp(-(t[after] - gate) / max(release, 1e-9))
    return env


def lowpassResponse(freqs, cutoff, resonance=0.7):
    """Magnitude of a 4-pole resonant low-pass (two 2-pole stages)."""
    r = freqs / np.maximum(cutoff, 1.0)
    stage = 1.0 / np.sqrt((1.0 - r * r) ** 2 + (r / resonance) ** 2)
    return stage * stage


def highpassResponse(freqs, cutoff):
    r = np.maximum(freqs, 1e-3) / cutoff
    return (r * r) / np.sqrt((1.0 - r * r) ** 2 + (r / 0.7071) ** 2)


def spectralFilter(x, response):
    """Static zero-phase filter: response(freqs) multiplies the whole spectrum."""
    n = 1 << int(np.ceil(np.log2(len(x) + 4096)))  # a power of two keeps the FFT fast
    spectrum = np.fft.rfft(x, n)
    freqs = np.fft.rfftfreq(n, 1.0 / RATE)
    return np.fft.irfft(spectrum * response(freqs), n)[:len(x)]


FRAME, HOP = 1024, 256


def movingFilter(x, cutoffAt, resonance=0.7, kind="lowpass"):
    """Filter whose cutoff follows cutoffAt (one value per sample) over time."""
    n = len(x)
    window = np.hanning(FRAME + 1)[:-1]
    padded = np.concatenate([np.zeros(FRAME), x, np.zeros(FRAME)])
    count = (len(padded) - FRAME) // HOP + 1
    starts = np.arange(count) * HOP
    frames = np.lib.stride_tricks.sliding_window_view(padded, FRAME)[::HOP][:count] * window
    spectra = np.fft.rfft(frames, axis=1)
    freqs = np.fft.rfftfreq(FRAME, 1.0 / RATE)
    centres = np.clip(starts + FRAME // 2 - FRAME, 0, n - 1)
    cutoff = np.asarray(cutoffAt, np.float64)[centres][:, None]
    if kind == "lowpass":
        gain = lowpassResponse(freqs[None, :], cutoff, resonance)
    elif kind == "bandpass":
        gain = lowpassResponse(freqs[None, :], cutoff * 1.5, resonance) * highpassResponse(freqs[None, :], cutoff / 1.5)
    else:
        gain = highpassResponse(freqs[None, :], cutoff)
    shaped = np.fft.irfft(spectra * gain, FRAME, axis=1) * window
    out = np.zeros(len(padded))
    for k in range(FRAME // HOP):
        block = shaped[k::FRAME // HOP].reshape(-1)
        begin = k * HOP
        out[begin:begin + len(block)] += block
    # A Hann window squared, overlapped four times, sums to 1.5.
    return out[FRAME:FRAME + n] / 1.5


def noise(random, length):
    return random.uniform(-1.0, 1.0, length)


def kick(random):
    t = seconds(0.5)
    freq = 55.0 + 125.0 * np.exp(-t / 0.030) + 25.0 * np.exp(-t / 0.12)  # settles on A, the key note
    body = sine(freq, len(t)) * np.exp(-t / 0.30) * np.minimum(t / 0.001, 1.0)
    click = spectralFilter(noise(random, len(t)), lambda f: highpassResponse(f, 2500.0)) * np.exp(-t / 0.004)
    return np.tanh(1.6 * (body + 0.35 * click)) / np.tanh(1.6)


def snare(random):
    t = seconds(0.45)
    tone = 0.55 * sine(188.0, len(t)) * np.exp(-t / 0.06) + 0.3 * sine(331.0, len(t)) * np.exp(-t / 0.04)
    hiss = spectralFilter(noise(random, len(t)), lambda f: highpassResponse(f, 1400.0) * lowpassResponse(f, 9000.0))
    return tone + 0.8 * hiss * np.exp(-t / 0.12)


def clap(random):
    t = seconds(0.4)
    bursts = sum(np.where((t >= d) & (t < d + 0.008), np.exp(-(t - d) / 0.003), 0.0) for d in (0.0, 0.011, 0.022))
    tail = np.where(t >= 0.022, np.exp(-(t - 0.022) / 0.11), 0.0)
    hiss = spectralFilter(noise(random, len(t)), lambda f: highpassResponse(f, 900.0) * lowpassResponse(f, 3200.0, 1.2))
    return hiss * (bursts + 0.6 * tail) * 1.6


METAL_HZ = (205.3, 304.4, 369.6, 522.7, 540.0, 800.0)


def metal(random, length):
    tone = sum(np.sign(sine(f * 2.0, length, random.uniform())) for f in METAL_HZ) / len(METAL_HZ)
    return 0.6 * tone + 0.4 * noise(random, length)


def hat(random, decay):
    t = seconds(max(decay * 6.0, 0.08))
    raw = spectralFilter(metal(random, len(t)), lambda f: highpassResponse(f, 7000.0))
    return raw * np.exp(-t / decay)


def crash(random, length=2.6):
    t = seconds(length)
    raw = spectralFilter(metal(random, len(t)) + noise(random, len(t)), lambda f: highpassResponse(f, 3500.0))
    return raw * np.exp(-t / 0.7) * np.minimum(t / 0.002, 1.0)


def subDrop(length=1.6):
    t = seconds(length)
    return sine(30.0 + 45.0 * np.exp(-t / 0.25), len(t)) * np.exp(-t / 0.5) * np.minimum(t / 0.003, 1.0)


def riser(random, length, lowHz=350.0, highHz=9000.0):
    t = seconds(length)
    sweep = lowHz * (highHz / lowHz) ** (t / length)
    swell = (t / length) ** 2
    return movingFilter(noise(random, len(t)), sweep, resonance=2.5, kind="bandpass") * swell


def supersaw(freq, length, random, voices=3, detuneCents=9.0):
    """Detuned saws, split across the two channels for width."""
    left = np.zeros(length)
    right = np.zeros(length)
    for v in range(voices):
        spread = (v - (voices - 1) / 2.0) / max((voices - 1) / 2.0, 1.0)
        tone = saw(freq * 2.0 ** (spread * detuneCents / 1200.0), length, random.uniform())
        pan = 0.5 + 0.4 * spread
        left += tone * np.sqrt(1.0 - pan)
        right += tone * np.sqrt(pan)
    return np.stack([left, right], axis=-1) / voices


def pingPongDelay(stereo, delaySeconds, feedback, taps=7, tone=4500.0):
    """Echoes that alternate between the channels, each one a little darker."""
    out = stereo.copy()
    step = int(round(delaySeconds * RATE))
    echo = stereo.mean(axis=1)
    for k in range(1, taps + 1):
        echo = spectralFilter(echo, lambda f: lowpassResponse(f, tone, 0.6)) * feedback
        shifted = np.zeros(len(stereo))
        shifted[k * step:] = echo[:len(stereo) - k * step]
        out[:, k % 2] += shifted
    return out


def reverbImpulse(random, decaySeconds=2.2, predelay=0.02):
    """Exponentially decaying noise per channel: a dense, smooth room."""
    t = seconds(decaySeconds * 1.3)
    envelope = np.exp(-t * 6.9 / decaySeconds)
    envelope[: int(predelay * RATE)] = 0.0
    channels = []
    for _ in range(2):
        tail = noise(random, len(t)) * envelope
        channels.append(spectralFilter(tail, lambda f: lowpassResponse(f, 5200.0, 0.6) * highpassResponse(f, 180.0)))
    impulse = np.stack(channels, axis=-1)
    return impulse / np.sqrt((impulse ** 2).sum(axis=0))


def convolve(stereo, impulse):
    n = len(stereo) + len(impulse)
    size = 1 << int(np.ceil(np.log2(n)))
    out = np.fft.irfft(np.fft.rfft(stereo, size, axis=0) * np.fft.rfft(impulse, size, axis=0), size, axis=0)
    return out[:len(stereo)]


def pan(mono, position):
    """Equal-power pan, position -1 (left) to 1 (right)."""
    angle = (position + 1.0) * np.pi / 4.0
    return np.stack([mono * np.cos(angle), mono * np.sin(angle)], axis=-1)
