// Rendered texts by their bytes, least recently used dropped first. A hit allocates nothing.
#pragma once

#include <SDL.h>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Platform {

struct RenderedText {
    std::shared_ptr<SDL_Texture> glyphs; // white glyphs, tinted when drawn
    std::shared_ptr<SDL_Texture> edge;   // white outline (edge fonts only)
    int width = 0, height = 0;
    int edgeWidth = 0, edgeHeight = 0;
};

class TextCache {
public:
    explicit TextCache(std::size_t capacity) : capacity_(capacity) {}

    // The entry for text, moved to the front; nullptr when absent.
    const RenderedText* Find(std::string_view text) {
        auto it = index_.find(text);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->second;
    }

    const RenderedText* Insert(std::string_view text, RenderedText rendered) {
        if (const RenderedText* existing = Find(text)) return existing;
        if (entries_.size() >= capacity_ && !entries_.empty()) {
            index_.erase(std::string_view(entries_.back().first));
            entries_.pop_back();
        }
        entries_.emplace_front(std::string(text), std::move(rendered));
        index_.emplace(std::string_view(entries_.front().first), entries_.begin());
        return &entries_.front().second;
    }

    void Clear() {
        index_.clear();
        entries_.clear();
    }

    std::size_t Size() const { return entries_.size(); }

private:
    using Entry = std::pair<std::string, RenderedText>;
    std::size_t capacity_;
    std::list<Entry> entries_;
    // Keys view the strings held by entries_ (list nodes do not move).
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

} // namespace Platform
