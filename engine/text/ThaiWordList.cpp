#include "engine/text/ThaiWordList.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/io/ResourceManager.h"

#include <algorithm>
#include <iterator>
#include <utf8.h>

namespace F2 {

std::u32string utf8ToCodePointsReplacingInvalid(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), U'?');
    std::u32string result;
    result.reserve(valid.size());
    utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(result));
    return result;
}

namespace {

std::string toUtf8(const std::u32string& text) {
    std::string result;
    result.reserve(text.size() * 3);
    utf8::unchecked::utf32to8(text.begin(), text.end(), std::back_inserter(result));
    return result;
}

} // namespace

bool ThaiWordList::load(const std::string& name) {
    ResourceManager* resources = AppContext::resources();
    if (resources == nullptr || !resources->exists(name)) {
        getLogger().error("File not exists: {}", name);
        return false;
    }
    const std::string bytes = io::readAll(*resources, name);
    if (bytes.empty()) {
        getLogger().error("Thai words list file is empty: {}", name);
        return false;
    }
    loadFromBytes(bytes);
    return true;
}

void ThaiWordList::loadFromBytes(std::string_view bytes) {
    const std::u32string text = utf8ToCodePointsReplacingInvalid(bytes);
    std::u32string word;
    for (char32_t c : text) {
        if (c == U'\n' || c == U'\r') {
            addWord(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    addWord(word);
}

void ThaiWordList::addWord(const std::u32string& word) {
    if (word.empty()) {
        return;
    }
    if (!std::all_of(word.begin(), word.end(), isThai)) {
        getLogger().error("Ignored bad thai word: \"{}\"", toUtf8(word));
        return;
    }
    const auto length = static_cast<std::uint32_t>(word.size());
    auto [it, created] = m_groups.try_emplace(word.front());
    Group& group = it->second;
    if (created) {
        group.maxLength = length;
        group.minLength = length;
    } else {
        group.maxLength = std::max(group.maxLength, length);
        group.minLength = std::min(group.minLength, length);
    }
    if (length < 64) {
        group.lengths |= std::uint64_t{1} << length;
    }
    group.words.insert(word);
}

std::size_t ThaiWordList::pieceAt(std::u32string_view text, std::size_t start, bool& isWord) const {
    isWord = false;
    const auto firstThai =
        std::find_if(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), isThai);
    const auto thaiAt = static_cast<std::size_t>(firstThai - text.begin());
    if (thaiAt > start) {
        return thaiAt - start;
    }
    const auto found = m_groups.find(text[start]);
    if (found != m_groups.end()) {
        const Group& group = found->second;
        std::size_t limit = std::min<std::size_t>(group.maxLength, text.size() - start);
        for (std::size_t i = 1; i < limit; ++i) {
            if (!isThai(text[start + i])) {
                limit = i;
                break;
            }
        }
        for (std::size_t length = limit; length >= group.minLength && length > 0; --length) {
            if (length < 64 && (group.lengths & (std::uint64_t{1} << length)) == 0) {
                continue;
            }
            if (group.words.find(text.substr(start, length)) != group.words.end()) {
                isWord = true;
                return length;
            }
        }
    }
    return 1;
}

ThaiWordList::Piece ThaiWordList::findWord(const std::u32string& text, std::size_t start) const {
    if (start >= text.size()) {
        return {};
    }
    Piece piece;
    const std::size_t length = pieceAt(text, start, piece.isWord);
    piece.text = text.substr(start, length);
    return piece;
}

std::vector<std::u32string> ThaiWordList::segment(const std::u32string& text) const {
    std::vector<std::u32string> pieces;
    std::u32string pending;
    std::size_t position = 0;
    while (position < text.size()) {
        bool isWord = false;
        const std::size_t length = pieceAt(text, position, isWord);
        if (isWord) {
            if (!pending.empty()) {
                pieces.push_back(std::move(pending));
                pending.clear();
            }
            pieces.push_back(text.substr(position, length));
        } else {
            pending.append(text, position, length);
        }
        position += length;
    }
    if (!pending.empty()) {
        pieces.push_back(std::move(pending));
    }
    return pieces;
}

std::u32string ThaiWordList::wordBreak(const std::u32string& text, char32_t separator) const {
    if (m_groups.empty()) {
        return text;
    }
    // The pieces of segment, joined as they are found: a separator opens every piece but the first, and a
    // stretch of non-words is one piece however many steps make it.
    std::u32string result;
    result.reserve(text.size() + text.size() / 4);
    bool inStretch = false;
    std::size_t position = 0;
    while (position < text.size()) {
        bool isWord = false;
        const std::size_t length = pieceAt(text, position, isWord);
        if ((isWord || !inStretch) && position > 0) {
            result.push_back(separator);
        }
        inStretch = !isWord;
        result.append(text, position, length);
        position += length;
    }
    return result;
}

std::string ThaiWordList::wordBreakUtf8(const std::string& text, char32_t separator) const {
    return toUtf8(wordBreak(utf8ToCodePointsReplacingInvalid(text), separator));
}

std::size_t ThaiWordList::wordCount() const {
    std::size_t count = 0;
    for (const auto& [first, group] : m_groups) {
        count += group.words.size();
    }
    return count;
}

} // namespace F2
