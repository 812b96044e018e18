// SPDX-License-Identifier: GPL-3.0-or-later
// Windows multimedia: the system time, the multimedia timer, MIDI output and
// PlaySoundA.
#pragma once

#include "platform/types.h"

typedef UINT MMRESULT;
typedef UINT MMVERSION;
typedef HMIDIOUT* LPHMIDIOUT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NOMEM 7
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define MIDIERR_NODEVICE 68

#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_EVENT_SET 0x0010
#define TIME_CALLBACK_EVENT_PULSE 0x0020

#define MIDI_MAPPER ((UINT)-1)
#define CALLBACK_NULL 0x00000000
#define MAXPNAMELEN 32

#define MOD_MIDIPORT 1
#define MOD_MAPPER 5
#define MOD_SWSYNTH 7

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_RESOURCE 0x00040004

typedef struct timecaps_tag {
  UINT wPeriodMin;
  UINT wPeriodMax;
} TIMECAPS, *LPTIMECAPS;

typedef void(CALLBACK* LPTIMECALLBACK)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

typedef struct tagMIDIOUTCAPSA {
  WORD wMid;
  WORD wPid;
  MMVERSION vDriverVersion;
  CHAR szPname[MAXPNAMELEN];
  WORD wTechnology;
  WORD wVoices;
  WORD wNotes;
  WORD wChannelMask;
  DWORD dwSupport;
} MIDIOUTCAPSA, *LPMIDIOUTCAPSA;
static_assert(sizeof(MIDIOUTCAPSA) == 52, "MIDIOUTCAPSA keeps its 32-bit layout");

// Milliseconds since the system started, from a monotonic clock; wraps after 2^32.
DWORD timeGetTime();

MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size);
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
// Callbacks run one at a time on the layer's timer thread, every period in
// order on an absolute schedule (a periodic timer never drifts); the thread
// runs them in batches of the periods that have come due.
UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK proc, DWORD_PTR user, UINT flags);
// Never waits for a running callback, so a callback may kill its own timer;
// once it has returned, no new callback of that timer starts.
MMRESULT timeKillEvent(UINT id);

UINT midiOutGetNumDevs();
MMRESULT midiOutGetDevCapsA(UINT_PTR device, LPMIDIOUTCAPSA caps, UINT size);
MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
MMRESULT midiOutReset(HMIDIOUT handle);
MMRESULT midiOutClose(HMIDIOUT handle);

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
