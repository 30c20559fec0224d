#!/bin/sh
# Makes the four key clicks: short bursts of noise, each shaped and pitched differently, at
# 44.1 kHz, 16-bit mono. Each is padded with 0.2 s of silence: a PulseAudio stream starts only
# once its pre-buffer (about 0.13 s here) is full, and a bare click never fills it. Run from this
# folder; the files are committed, so this runs only when a click is to change.
set -e
sox -n -r 44100 -b 16 -c 1 keyboard_1.wav synth 0.035 pinknoise fade q 0.001 0.035 0.03 bandpass 3000 1.2 gain -n -3 pad 0 0.2
sox -n -r 44100 -b 16 -c 1 keyboard_2.wav synth 0.025 whitenoise fade h 0.0005 0.025 0.022 highpass 4500 gain -n -4 pad 0 0.2
sox -n -r 44100 -b 16 -c 1 keyboard_3.wav synth 0.05 brownnoise fade q 0.002 0.05 0.045 lowpass 1800 gain -n -3 pad 0 0.2
sox -n -r 44100 -b 16 -c 1 keyboard_4.wav synth 0.04 sine 1200 synth 0.04 pinknoise amod fade t 0.001 0.04 0.035 gain -n -5 pad 0 0.2
