// The one incremental search of the loaded library: every field it keeps between two
// host calls, read and written in place, and the routines that end it.
#pragma once

#include "bridge/records.h"

enum KeyType : int32_t { kKeyStandard = 1, kKeyCalc = 2 };
enum DisplayMode : int32_t { kDisplayNone = 1, kDisplayOwnWindow = 2, kDisplayInline = 3 };

constexpr int32_t kMaxKeyText = 250;                  // characters of key text
constexpr uint32_t kKeyBufferBytes = kMaxKeyText + 1;  // key text and its terminator
constexpr int32_t kDefaultExitKey = 23;               // Ctrl+W

struct SearchState {
    MemHandle keyBuffer;    // the key text: prefix, then the typed characters
    MemHandle labelText;    // copy of the label, during one VELAINIT
    MemHandle prefixText;   // copy of the prefix, during one VELAINIT
    MemHandle titleText;    // copy of the title filter, for the search's life
    int32_t keyType;        // KeyType
    int32_t keyLength;      // key length setting, at most 250
    int32_t active;         // 0: key handling suspended
    int32_t exitKey;        // key code that ends the search
    int32_t lastFound;      // result of the latest seek
    int32_t keyBufferHeld;  // each *Held flag: the handle above belongs to the library
    int32_t prefixHeld;
    int32_t labelHeld;
    int32_t titleHeld;
    int32_t titleFilter;    // a non-empty title filter is in force
    int32_t displayMode;    // DisplayMode
    int32_t displayOpen;    // the display is set up
    int32_t nearOn;         // SET('NEAR') was ON at activation
    int32_t bellOn;         // SET('BELL') was ON at activation
    int32_t restartTimer;   // the next idle event's time becomes lastKeyTime
    int32_t keyPos;         // length of the key text, prefix included
    int32_t prefixLen;
    int32_t labelLen;       // label length (own window) or text column (inline)
    int32_t displayWidth;   // typed characters the display shows
    char caseMode;          // 'A', 'L', 'P' or 'U'
    char keyBackup[256];    // the key as typed while keyBuffer holds the padded calc key
    char lastSearch[256];   // the key last handed to HostSeek
    uint64_t resetInterval; // idle time that returns the key to its prefix
    uint64_t lastKeyTime;   // event time of the last keystroke or reset
    int32_t textCol;
    int32_t textRow;
    int32_t clearLeft;
    int32_t clearTop;
    int32_t clearRight;
    int32_t clearBottom;
    uint32_t handlerId;     // id HostActivateHandler gave
    uint32_t displayWindow; // host window of the display
};

extern SearchState searchState;

// Ends the search: deactivates the handler, releases the held texts, takes an own
// window away. Callable at any time, with or without a running search.
void SearchClose();

// SearchClose, then HostRaiseError(code); does not return.
[[noreturn]] void CloseAndRaise(uint32_t code);

// VELACANC and VELACLOSE.
void VelaClose(ParamBlock* params);
