/*
 * Answers every query about a voice with a copy of the texts given at construction, which no
 * method changes later.
 */
#pragma once
// A voice token made of fixed texts.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/voice.h"

namespace tolvan {

class SimpleVoiceToken : public VoiceToken {
public:
    SimpleVoiceToken(std::string id, std::string description, std::map<std::string, std::string, std::less<>> attributes)
        : id_(std::move(id)), description_(std::move(description)), attributes_(std::move(attributes)) {}
    std::string id() const override { return id_; }
    std::string get_description() const override { return description_; }
    // Names must match exactly, letter case included; nullopt tells a missing attribute from an
    // empty one.
    std::optional<std::string> get_attribute(std::string_view name) const override {
        const auto it = attributes_.find(name);
        if (it == attributes_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::string id_;
    std::string description_;
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> attributes_;
};

}  // namespace tolvan
