"""Bringing the mix to its release level and writing the MP3.

Loudness is measured the way ITU-R BS.1770 (and ffmpeg's ebur128 filter)
does: K-weighting, 400 ms blocks, absolute and relative gates. Peaks are
measured four times oversampled, so the limiter holds the true peak and not
just the sample peak. lame then encodes with fixed settings and no replay
gain analysis, so the same samples always give the same bytes.
"""

import os
import subprocess
import tempfile
import wave

import numpy as np

from synth import RATE

OVERSAMPLE = 4


def biquadResponse(b, a, freqs):
    z = np.exp(-2j * np.pi * freqs / RATE)
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def kWeighting(freqs):
    """The two K-weighting stages (high shelf, then high-pass) at this rate."""
    k = np.tan(np.pi * 1681.974450955533 / RATE)
    q = 0.7071752369554196
    vh = 10.0 ** (3.999843853973347 / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf = biquadResponse([(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
                           [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0], freqs)
    k = np.tan(np.pi * 38.13547087602444 / RATE)
    q = 0.5003270373238773
    a0 = 1.0 + k / q + k * k
    highpass = biquadResponse([1.0, -2.0, 1.0], [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0], freqs)
    return shelf * highpass


def integratedLoudness(stereo):
    """Integrated loudness in LUFS."""
    n = 1 << int(np.ceil(np.log2(len(stereo) + RATE)))
    freqs = np.fft.rfftfreq(n, 1.0 / RATE)
    weighted = np.fft.irfft(np.fft.rfft(stereo, n, axis=0) * kWeighting(freqs)[:, None], n, axis=0)[:len(stereo)]
    block, step = int(0.4 * RATE), int(0.1 * RATE)
    power = np.cumsum(np.concatenate([np.zeros((1, 2)), weighted ** 2]), axis=0)
    starts = np.arange(0, len(stereo) - block + 1, step)
    meanSquare = ((power[starts + block] - power[starts]) / block).sum(axis=1)
    loudness = -0.691 + 10.0 * np.log10(np.maximum(meanSquare, 1e-20))
    gated = meanSquare[loudness > -70.0]
    relative = -0.691 + 10.0 * np.log10(gated.mean()) - 10.0
    gated = meanSquare[(loudness > -70.0) & (loudness > relative)]
    return -0.691 + 10.0 * np.log10(gated.mean())


def oversampled(stereo):
    # Padding to a power of two keeps the FFT fast; the padding is silence.
    n = len(stereo)
    size = 1 << int(np.ceil(np.log2(n)))
    spectrum = np.fft.rfft(stereo, size, axis=0)
    return np.fft.irfft(spectrum, size * OVERSAMPLE, axis=0)[:n * OVERSAMPLE] * OVERSAMPLE


def truePeakPerSample(stereo):
    """The largest oversampled magnitude around each sample, both channels."""
    up = np.abs(oversampled(stereo)).max(axis=1)
    return up.reshape(-1, OVERSAMPLE).max(axis=1)


def truePeakDb(stereo):
    return 20.0 * np.log10(truePeakPerSample(stereo).max())


def slidingMin(x, radius):
    """Minimum over [i - radius, i + radius], by blockwise prefix and suffix minima."""
    width = 2 * radius + 1
    padded = np.concatenate([np.full(radius, np.inf), x, np.full(radius + width, np.inf)])
    blocks = len(padded) // width
    body = padded[:blocks * width].reshape(blocks, width)
    prefix = np.minimum.accumulate(body, axis=1).reshape(-1)
    suffix = np.minimum.accumulate(body[:, ::-1], axis=1)[:, ::-1].reshape(-1)
    i = np.arange(len(x))
    return np.minimum(suffix[i], prefix[i + width - 1])


def movingAverage(x, radius):
    width = 2 * radius + 1
    total = np.cumsum(np.concatenate([np.full(radius + 1, x[0]), x, np.full(radius, x[-1])]))
    return (total[width:] - total[:-width]) / width


def compress(stereo, thresholdDb, ratio, windowSeconds=0.03, smoothSeconds=0.08):
    """A gentle bus compressor on the short-term level of both channels."""
    level = np.sqrt(movingAverage((stereo ** 2).mean(axis=1), int(windowSeconds * RATE / 2)) + 1e-12)
    overDb = np.maximum(20.0 * np.log10(level) - thresholdDb, 0.0)
    gainDb = movingAverage(-overDb * (1.0 - 1.0 / ratio), int(smoothSeconds * RATE / 2))
    return stereo * (10.0 ** (gainDb / 20.0))[:, None]


def limit(stereo, ceilingDb, lookaheadSeconds=0.004):
    """Look-ahead limiter on the true peak: the gain is the minimum needed over
    the window, smoothed by a box of the same width, so it always reaches the
    needed value before the peak and lets go after it."""
    radius = int(lookaheadSeconds * RATE)
    ceiling = 10.0 ** (ceilingDb / 20.0)
    needed = np.minimum(1.0, ceiling / np.maximum(truePeakPerSample(stereo), 1e-9))
    gain = movingAverage(slidingMin(needed, radius), radius)
    return stereo * gain[:, None]


def master(stereo, targetLufs, ceilingDb):
    """Gain to the target loudness, holding the ceiling; the limiter costs some
    loudness, so the gain is corrected a few times."""
    gainDb = targetLufs - integratedLoudness(stereo)
    for _ in range(5):
        out = limit(stereo * 10.0 ** (gainDb / 20.0), ceilingDb)
        error = targetLufs - integratedLoudness(out)
        if abs(error) < 0.02:
            break
        gainDb += error
    return out


def toPcm16(stereo, random):
    # Triangular dither of one step keeps quiet tails free of grit.
    dither = (random.uniform(-0.5, 0.5, stereo.shape) + random.uniform(-0.5, 0.5, stereo.shape))
    return np.clip(np.round(stereo * 32767.0 + dither), -32768, 32767).astype("<i2")


def writeWav(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def encodeMp3(pcm, path, title, artist):
    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, "mix.wav")
        writeWav(wav, pcm)
        subprocess.run(["lame", "--silent", "--cbr", "-b", "192", "--noreplaygain", "-q", "2",
                        "--tt", title, "--ta", artist, "--id3v2-only", wav, path], check=True)


def decodeMp3(path):
    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, "decoded.wav")
        subprocess.run(["lame", "--silent", "--decode", path, wav], check=True)
        with wave.open(wav, "rb") as w:
            frames = w.readframes(w.getnframes())
    return np.frombuffer(frames, "<i2").reshape(-1, 2) / 32768.0


def releaseMp3(stereo, path, targetLufs, maxTruePeakDb, ditherSeed, title, artist):
    """Master and encode, then measure the decoded MP3 and correct: the encoder
    drops a little loudness and adds a little overshoot, and it is the MP3's
    figures that have to meet the target."""
    loudness, ceiling = targetLufs, maxTruePeakDb - 0.8
    for _ in range(4):
        mastered = master(stereo, loudness, ceiling)
        encodeMp3(toPcm16(mastered, np.random.default_rng(ditherSeed)), path, title, artist)
        decoded = decodeMp3(path)
        measured, peak = integratedLoudness(decoded), truePeakDb(decoded)
        if abs(measured - targetLufs) < 0.1 and peak < maxTruePeakDb - 0.1:
            break
        loudness += targetLufs - measured
        ceiling -= max(0.0, peak - (maxTruePeakDb - 0.2))
    return measured, peak
