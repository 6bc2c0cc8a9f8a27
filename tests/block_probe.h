// A look at a movable block itself, as the host that owns the HandleTable can take it:
// its size and its lock count. On Windows these are GlobalSize and GlobalFlags of the
// real global memory handle; on Linux the block is the record of our own platform layer
// (src/platform/platform_posix.cpp), whose layout this mirrors.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace probe {

#if defined(_WIN32)

inline uint32_t BlockBytes(uint32_t ref) {
    return static_cast<uint32_t>(GlobalSize(reinterpret_cast<HGLOBAL>(ref)));
}

inline uint32_t BlockLocks(uint32_t ref) {
    return GlobalFlags(reinterpret_cast<HGLOBAL>(ref)) & GMEM_LOCKCOUNT;
}

#else

// platform_posix.cpp's MovableBlock, field for field.
struct MirrorBlock {
    unsigned char* data;
    uint32_t size;
    uint32_t capacity;
    uint32_t locks;
};

inline uint32_t BlockBytes(uint32_t ref) { return reinterpret_cast<const MirrorBlock*>(ref)->size; }

inline uint32_t BlockLocks(uint32_t ref) { return reinterpret_cast<const MirrorBlock*>(ref)->locks; }

#endif

}  // namespace probe
