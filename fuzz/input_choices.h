// The fuzzer's input, read front to back as the action driver's choices, and the
// recorder that writes a session's choices in the same form: the seed corpus is made by
// recording seeded sessions. A choice below 2^8 takes one byte, below 2^16 two, else
// four, little-endian, reduced modulo the bound; a text is its length, then its bytes.
// Past the end every choice is 0.
#pragma once

#include "action_driver.h"

#include <cstddef>
#include <cstdint>
#include <string>

class InputChoices : public vhost::ChoiceSource {
public:
    InputChoices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool exhausted() const override { return at_ >= size_; }
    uint32_t below(uint32_t bound) override {
        if (bound <= 1) return 0;
        return take(WidthFor(bound)) % bound;
    }
    uint32_t word() override { return take(4); }
    std::string bytes(size_t most) override {
        size_t length = below(static_cast<uint32_t>(most) + 1);
        std::string out;
        while (out.size() < length && at_ < size_) out += static_cast<char>(data_[at_++]);
        return out;
    }

    static int WidthFor(uint32_t bound) { return bound <= 0x100 ? 1 : bound <= 0x10000 ? 2 : 4; }

private:
    uint32_t take(int width) {
        uint32_t value = 0;
        for (int i = 0; i < width && at_ < size_; i++) value |= uint32_t{data_[at_++]} << (8 * i);
        return value;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Passes on the choices of another source and writes each down as InputChoices reads it.
class RecordingChoices : public vhost::ChoiceSource {
public:
    explicit RecordingChoices(vhost::ChoiceSource& inner) : inner_(inner) {}
    bool exhausted() const override { return inner_.exhausted(); }
    uint32_t below(uint32_t bound) override {
        uint32_t value = inner_.below(bound);
        if (bound > 1) put(value, InputChoices::WidthFor(bound));
        return value;
    }
    uint32_t word() override {
        uint32_t value = inner_.word();
        put(value, 4);
        return value;
    }
    std::string bytes(size_t most) override {
        std::string text = inner_.bytes(most);
        put(static_cast<uint32_t>(text.size()), InputChoices::WidthFor(static_cast<uint32_t>(most) + 1));
        recorded += text;
        return text;
    }

    std::string recorded;

private:
    void put(uint32_t value, int width) {
        for (int i = 0; i < width; i++) recorded += static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    vhost::ChoiceSource& inner_;
};
