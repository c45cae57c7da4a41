#!/usr/bin/env python3
"""Makes every sound of the game into content/sounds/NAME.ogg.

Each sound is synthesised here from sine partials, noise and envelopes,
written as 16-bit mono WAV and encoded to Ogg Vorbis with sox. Loops hold a
whole number of cycles of every partial (and wrap their tails), so they
repeat without a click. Run it again after a change; it rewrites them all:

    art/sound/make-sounds.py [--only NAME ...]

Engine loops are recorded at engine speeds 0.15 (idle), 0.5 (middle) and 0.85
(high); the game pitches each by engine speed / recorded speed (VehicleSound),
so one car's note is the same frequency whichever loops are blending.
"""

import argparse
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "content", "sounds"))

IDLE_AT, MID_AT, HIGH_AT = 0.15, 0.5, 0.85


def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def add(buf, start, part, gain=1.0, wrap=False):
    """Mixes part into buf from sample start (wrapping round for loops)."""
    n = len(buf)
    for i, v in enumerate(part):
        j = start + i
        if wrap:
            j %= n
        elif j >= n:
            buf.extend([0.0] * (j - n + 1))
            n = len(buf)
        buf[j] += v * gain
    return buf


def tone(hz, seconds, partials=((1, 1.0),), attack=0.005, decay=0.0, release=0.01, vibrato=(0.0, 0.0)):
    n = samples(seconds)
    out = []
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-decay * t)
        env *= min(1.0, (seconds - t) / release) if release > 0 else 1.0
        f = hz * (1.0 + vibrato[1] * math.sin(TWO_PI * vibrato[0] * t))
        v = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += TWO_PI * f * mult / RATE
            v += amp * math.sin(phase[k])
        out.append(v * env)
    return out


def noise(seconds, seed, colour=0.0):
    """White noise, or darker as colour goes toward 1 (one-pole low-pass)."""
    rng = random.Random(seed)
    out, last = [], 0.0
    for _ in range(samples(seconds)):
        last = colour * last + (1.0 - colour) * rng.uniform(-1.0, 1.0)
        out.append(last)
    peak = max(1e-9, max(abs(v) for v in out))
    return [v / peak for v in out]


def envelope(part, attack, decay, release=0.01):
    n = len(part)
    seconds = n / RATE
    out = []
    for i, v in enumerate(part):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-decay * t) * min(1.0, max(0.0, (seconds - t) / release))
        out.append(v * env)
    return out


def loop_noise(seconds, seed, colour):
    """Noise that repeats without a seam: its tail is crossfaded into its head."""
    fade = samples(0.1)
    raw = noise(seconds + fade / RATE, seed, colour)
    n = samples(seconds)
    out = raw[:n]
    for i in range(fade):
        w = i / fade
        out[i] = out[i] * w + raw[n + i] * (1.0 - w)
    return out


def normalise(buf, peak=0.8):
    top = max(1e-9, max(abs(v) for v in buf))
    return [v * peak / top for v in buf]


def note_hz(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


# ---- engines ---------------------------------------------------------------

def engine_loop(fundamental, seed, rough):
    """One second of an engine at a steady speed: the firing note strongest,
    its harmonics falling away, a rumble an octave below (the uneven beat of
    the cylinders) and combustion noise pulsing with it."""
    hz = 2 * int(round(fundamental / 2.0))  # even, so the rumble's cycles fit the loop too
    partials = [(n, (1.0 / n ** 1.2) * (1.0 + (rough if n % 2 == 0 else 0.0))) for n in range(1, 9)]
    partials += [(0.5, 0.3 + 0.3 * rough), (1.5, 0.15)]
    body = tone(hz, 1.0, partials, attack=0.0, release=0.0)
    grit = loop_noise(1.0, seed, 0.6)
    thump = loop_noise(1.0, seed + 100, 0.95)
    out = []
    for i, v in enumerate(body):
        pulse = 0.5 + 0.5 * math.sin(TWO_PI * hz * i / RATE)
        beat = 0.5 + 0.5 * math.sin(TWO_PI * hz * 0.5 * i / RATE)
        out.append(v + 0.25 * rough * grit[i] * pulse + (0.2 + 0.3 * rough) * thump[i] * beat)
    return normalise(out, 0.7)


# Idle firing note in Hz per car, and how rough it sounds (trucks lower and rougher).
CARS = {
    0: (38, 0.3), 1: (42, 0.2), 2: (27, 0.6), 3: (46, 0.15),
    4: (34, 0.35), 5: (24, 0.7), 6: (50, 0.1),
}


def car_sounds():
    made = {}
    for car, (idle_hz, rough) in CARS.items():
        for name, at in (("idle", IDLE_AT), ("mid", MID_AT), ("high", HIGH_AT)):
            made[f"car{car}-engine-{name}"] = engine_loop(idle_hz * at / IDLE_AT, seed=car * 3 + len(name), rough=rough)
    return made


def aircraft_engine():
    """A propeller engine at its middle speed: a buzzing note with the beat of the blades."""
    hz = 90
    partials = [(n, 1.0 / n) for n in range(1, 12)]
    body = tone(hz, 1.0, partials, attack=0.0, release=0.0)
    wind = loop_noise(1.0, 71, 0.3)
    out = []
    for i, v in enumerate(body):
        blades = 0.75 + 0.25 * math.sin(TWO_PI * 30 * i / RATE)
        out.append(v * blades + 0.15 * wind[i])
    return normalise(out, 0.7)


def footsteps():
    """One second of walking: two soft steps, heel then toe."""
    buf = silence(1.0)
    for k, at in enumerate((0.0, 0.5)):
        heel = envelope(noise(0.09, 200 + k, 0.85), 0.002, 45.0)
        thump = tone(70 + 8 * k, 0.09, decay=40.0)
        add(buf, samples(at), heel, 0.8, wrap=True)
        add(buf, samples(at), thump, 0.6, wrap=True)
        add(buf, samples(at + 0.06), envelope(noise(0.05, 210 + k, 0.7), 0.002, 60.0), 0.4, wrap=True)
    return normalise(buf, 0.6)


# ---- tyres, knocks, water, horn ---------------------------------------------

def tyre_squeal():
    """Rubber sliding: a wavering high tone over hiss."""
    screech = tone(1000, 1.0, ((1, 1.0), (1.5, 0.35), (2, 0.2)), attack=0.0, release=0.0, vibrato=(6.0, 0.03))
    hiss = loop_noise(1.0, 31, 0.2)
    return normalise([0.7 * a + 0.3 * b for a, b in zip(screech, hiss)], 0.6)


def collision_thud():
    """A body hitting something: a low knock that drops in pitch, with a crunch."""
    n = samples(0.45)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TWO_PI * (90.0 * math.exp(-6.0 * t) + 35.0) / RATE
        out.append(math.sin(phase) * math.exp(-9.0 * t))
    crunch = envelope(noise(0.2, 41, 0.5), 0.001, 25.0)
    add(out, 0, crunch, 0.5)
    return normalise(out, 0.9)


def water_cannon():
    """Water under pressure: a bright rushing hiss with a low rumble."""
    hiss = loop_noise(1.0, 51, 0.1)
    rumble = loop_noise(1.0, 52, 0.97)
    return normalise([0.55 * a + 0.6 * b for a, b in zip(hiss, rumble)], 0.6)


HORN_HZ = (420, 525)  # the two notes of the horn (a major third)


def horn():
    """A two-note horn, loud reedy partials; loops while it is held."""
    partials = tuple((n, 1.0 / n) for n in (1, 2, 3, 4, 5))
    low = tone(HORN_HZ[0], 1.0, partials, attack=0.0, release=0.0)
    high = tone(HORN_HZ[1], 1.0, partials, attack=0.0, release=0.0)
    return normalise([a + b for a, b in zip(low, high)], 0.7)


def fire_crackle():
    """Flames: a soft roar with crackles scattered over it."""
    roar = loop_noise(2.0, 61, 0.93)
    buf = [0.5 * v for v in roar]
    rng = random.Random(62)
    for _ in range(24):
        at = rng.randrange(samples(2.0))
        add(buf, at, envelope(noise(0.02, rng.randrange(10000), 0.2), 0.0005, 150.0), rng.uniform(0.3, 0.8), wrap=True)
    return normalise(buf, 0.5)


# ---- chimes and stingers -----------------------------------------------------

def bell(hz, seconds=0.5, decay=7.0):
    return tone(hz, seconds, ((1, 1.0), (2.0, 0.35), (3.01, 0.15), (4.2, 0.08)), attack=0.002, decay=decay)


def sequence(notes, step, seconds, voice=bell):
    buf = silence(seconds)
    for k, semis in enumerate(notes):
        add(buf, samples(k * step), voice(note_hz(semis)))
    return buf


def coin():
    return normalise(sequence([14, 19], 0.07, 0.45), 0.7)


def gem():
    return normalise(sequence([15, 19, 22, 27], 0.06, 0.6), 0.7)


def sparkle():
    return normalise(sequence([27, 31, 34, 39], 0.035, 0.35, lambda hz: bell(hz, 0.25, 14.0)), 0.5)


def checkpoint():
    return normalise(sequence([3, 10], 0.12, 0.6), 0.75)


def ring():
    """Through a flying ring: a rising sweep with a bell on top."""
    n = samples(0.5)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TWO_PI * (500.0 + 1400.0 * t) / RATE
        out.append(math.sin(phase) * math.sin(math.pi * t / 0.5) * 0.5)
    add(out, samples(0.2), bell(note_hz(22), 0.3))
    return normalise(out, 0.7)


def goal():
    return normalise(sequence([3, 7, 10, 15], 0.09, 0.9), 0.75)


def voice_like(notes, seed):
    """A short sung call: vowel-like formants over a voiced note."""
    buf = silence(0.3 * len(notes) + 0.3)
    for k, semis in enumerate(notes):
        hz = note_hz(semis)
        partials = tuple((n, math.exp(-((n * hz - 700) / 500) ** 2) + 0.6 * math.exp(-((n * hz - 1200) / 400) ** 2))
                         for n in range(1, 12))
        add(buf, samples(0.3 * k), tone(hz, 0.28, partials, attack=0.02, release=0.05, vibrato=(5.5, 0.01)))
    return normalise(buf, 0.6)


def fanfare():
    """A course cleared: a brass call, up a triad to a held note."""
    brass = lambda hz, s: tone(hz, s, tuple((n, 1.0 / n) for n in range(1, 8)), attack=0.02, release=0.08)
    buf = silence(1.3)
    for at, semis, s in ((0.0, 3, 0.15), (0.16, 7, 0.15), (0.32, 10, 0.15), (0.48, 15, 0.7)):
        add(buf, samples(at), brass(note_hz(semis - 12), s))
    return normalise(buf, 0.75)


def mission_complete():
    """Mission complete: a bright major arpeggio landing on a chord."""
    buf = silence(1.8)
    for k, semis in enumerate((0, 4, 7, 12)):
        add(buf, samples(0.11 * k), bell(note_hz(semis), 0.5, 6.0))
    for semis in (0, 4, 7, 12, 16):
        add(buf, samples(0.5), bell(note_hz(semis), 1.3, 2.5), 0.6)
    return normalise(buf, 0.8)


def mission_failed():
    """Mission failed: a falling pair of low notes that sag at the end."""
    buf = silence(1.4)
    soft = tuple((n, 1.0 / n ** 1.5) for n in range(1, 6))
    add(buf, 0, tone(note_hz(-14), 0.4, soft, attack=0.01, release=0.05))
    add(buf, samples(0.42), tone(note_hz(-17), 0.9, soft, attack=0.01, decay=1.5, release=0.2, vibrato=(4.0, 0.02)))
    return normalise(buf, 0.75)


def click():
    return normalise(tone(1800, 0.04, ((1, 1.0), (2.3, 0.3)), attack=0.001, decay=80.0), 0.6)


# ---- music ---------------------------------------------------------------------

def music(bpm, root, progression, drive, seed):
    """Eight bars over four chords: bass, pad, an arpeggio and light drums.
    Notes that ring past the end wrap round, so the loop is seamless."""
    beat = 60.0 / bpm
    length = 32 * beat
    buf = silence(length)
    rng = random.Random(seed)
    pad_voice = tuple((n, 0.6 / n) for n in range(1, 6))
    for bar in range(8):
        chord = progression[bar % 4]
        bar_at = bar * 4 * beat
        for semis in chord:
            add(buf, samples(bar_at), tone(note_hz(root + semis), 4 * beat, pad_voice, attack=0.4, release=0.5), 0.10,
                wrap=True)
        for b in range(4):
            at = bar_at + b * beat
            add(buf, samples(at), tone(note_hz(root + chord[0] - 24), beat * 0.9, ((1, 1.0), (2, 0.4)), attack=0.01,
                                       decay=2.5, release=0.05), 0.35, wrap=True)
            for half in range(2):
                semis = chord[(2 * b + half + bar) % 3] + 12
                add(buf, samples(at + half * beat / 2), bell(note_hz(root + semis), beat, 6.0 + 4 * drive), 0.16,
                    wrap=True)
            kick = [math.sin(TWO_PI * (50 + 90 * math.exp(-30 * i / RATE)) * i / RATE) * math.exp(-12 * i / RATE)
                    for i in range(samples(0.25))]
            if b % 2 == 0 or drive:
                add(buf, samples(at), kick, 0.45 if drive else 0.25, wrap=True)
            hat = envelope(noise(0.05, rng.randrange(10000)), 0.001, 70.0)
            add(buf, samples(at + beat / 2), hat, 0.08 + 0.1 * drive, wrap=True)
            if drive and b % 2 == 1:
                snare = envelope(noise(0.15, rng.randrange(10000), 0.3), 0.001, 22.0)
                add(buf, samples(at), snare, 0.3, wrap=True)
    return normalise(buf, 0.7)


def menu_music():
    return music(92, -9, [(0, 4, 7), (-3, 0, 4), (5, 9, 12), (7, 11, 14)], 0, 81)


def gameplay_music():
    return music(124, -7, [(0, 3, 7), (-4, 0, 3), (-2, 2, 5), (-5, -1, 2)], 1, 82)


# ---- the list -------------------------------------------------------------------

def all_sounds():
    made = car_sounds()
    made.update({
        "aircraft-engine": aircraft_engine(),
        "footsteps": footsteps(),
        "tyre-squeal": tyre_squeal(),
        "collision-thud": collision_thud(),
        "water-cannon": water_cannon(),
        "horn": horn(),
        "fire": fire_crackle(),
        "coin": coin(),
        "gem": gem(),
        "sparkle": sparkle(),
        "checkpoint": checkpoint(),
        "ring": ring(),
        "goal": goal(),
        "voice-checkpoint": voice_like([3, 10], 91),
        "voice-gems": voice_like([7, 12, 15], 92),
        "voice-gold": voice_like([10, 15], 93),
        "fanfare": fanfare(),
        "mission-complete": mission_complete(),
        "mission-failed": mission_failed(),
        "click": click(),
        "menu-music": menu_music(),
        "gameplay-music": gameplay_music(),
    })
    return made


def write_ogg(name, buf, workdir):
    wav = os.path.join(workdir, name + ".wav")
    with wave.open(wav, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in buf))
    subprocess.run(["sox", wav, "-C", "4", os.path.join(OUT, name + ".ogg")], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", nargs="*", help="make only these sounds")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    sounds = all_sounds()
    names = args.only or sorted(sounds)
    with tempfile.TemporaryDirectory() as workdir:
        for name in names:
            if name not in sounds:
                sys.exit(f"make-sounds: no sound named {name}")
            write_ogg(name, sounds[name], workdir)
            print(f"content/sounds/{name}.ogg")


if __name__ == "__main__":
    main()
