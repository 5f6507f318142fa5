#include "engine/ui/rich/UIAnimatedSprite.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/io/ResourceManager.h"
#include "engine/json/MVJSONReader.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/ElementClassRegistry.h"

#include <cmath>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr int kControlKind = 10;

UIAnimatedSprite* spriteOf(UIElement* element) {
    return static_cast<UIAnimatedSprite*>(element);
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// Names separated by any white space.
std::vector<std::string> splitNames(std::string_view text) {
    std::vector<std::string> names;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start)
            names.emplace_back(text.substr(start, i - start));
    }
    return names;
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty())
            text += ' ';
        text += name;
    }
    return text;
}

// A description's boolean: strings and numbers by their text, JSON booleans by their value.
bool readBool(const JSON::MVJSONNode& node, std::string_view key, bool fallback) {
    const json::JsonValue* value = node.findValue(key);
    if (!value)
        return fallback;
    if (value->isBool())
        return value->asBool();
    if (value->isString() || value->isNumber())
        return stringToBool(JSON::MVJSONNode::storedText(*value));
    return fallback;
}

void registerAttributes(AttributeRegistry& table) {
    using E = UIElement*;
    using V = std::string_view;
    table.registerAttribute(
        "playing",
        [](E e, V v) {
            if (stringToBool(v))
                spriteOf(e)->play();
            else
                spriteOf(e)->stop();
            return true;
        },
        [](E e) -> std::string { return boolText(spriteOf(e)->isPlaying()); });
    table.registerAttribute(
        "loop", [](E e, V v) { return spriteOf(e)->setLoop(stringToBool(v)), true; },
        [](E e) -> std::string { return boolText(spriteOf(e)->loops()); });
    table.registerAttribute(
        "reverse", [](E e, V v) { return spriteOf(e)->setReverse(stringToBool(v)), true; },
        [](E e) -> std::string { return boolText(spriteOf(e)->reversed()); });
    table.registerAttribute(
        "fps", [](E e, V v) { return spriteOf(e)->setFps(stringToDouble(std::string(v).c_str())), true; },
        [](E e) { return fmt::format("{}", spriteOf(e)->fps()); });
    table.registerAttribute(
        "textures", [](E e, V v) { return spriteOf(e)->setTextures(splitNames(v)), true; },
        [](E e) { return joinNames(spriteOf(e)->textures()); });
    table.registerAttribute(
        "json", [](E e, V v) { return spriteOf(e)->loadJson(std::string(v)), true; },
        [](E e) { return spriteOf(e)->jsonPath(); });
    table.fallbackSetter = &AttributeRegistry::setOnElement;
    table.fallbackGetter = &AttributeRegistry::getFromElement;
}

} // namespace

UIAnimatedSprite::UIAnimatedSprite() {
    registerTrackedDrawing<UIAnimatedSprite>();
    m_kind = kControlKind;
    m_lastTime = now();
}

UIAnimatedSprite::~UIAnimatedSprite() = default;

void UIAnimatedSprite::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UIAnimatedSprite>("animatedsprite");
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
}

AttributeRegistry& UIAnimatedSprite::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        registerAttributes(*created);
        return created;
    }();
    return *table;
}

bool UIAnimatedSprite::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIAnimatedSprite::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIAnimatedSprite*>(this));
}

double UIAnimatedSprite::now() const {
    return static_cast<double>(UIEnvironment::current().elapsedMs()) / 1000.0;
}

double UIAnimatedSprite::duration() const {
    const auto frames = static_cast<double>(m_textures.size());
    return m_fps > 0.0 && frames > 0.0 ? frames / m_fps : 0.0;
}

double UIAnimatedSprite::progress() const {
    const double d = duration();
    if (m_fps <= 0.0 || d <= 0.0)
        return 0.0;
    return std::clamp(m_elapsed / d, 0.0, 1.0);
}

void UIAnimatedSprite::report(Status status) {
    if (m_listener)
        m_listener(progress(), status);
}

void UIAnimatedSprite::play() {
    m_lastTime = now();
    if (m_state != Status::Playing)
        report(Status::Playing);
    m_state = Status::Playing;
    invalidateDrawing();
}

void UIAnimatedSprite::stop() {
    if (m_state != Status::Stopped)
        report(Status::Stopped);
    m_state = Status::Stopped;
}

void UIAnimatedSprite::rewind() {
    m_elapsed = 0.0;
    invalidateDrawing();
    if (m_state == Status::Playing)
        report(Status::Restarted);
}

void UIAnimatedSprite::setFps(double fps) {
    setDrawnValue(m_fps, std::max(fps, 0.0));
}

void UIAnimatedSprite::setTextures(const std::vector<std::string>& names) {
    if (&names != &m_textures)
        m_textures = names;
    resolveSprites();
}

void UIAnimatedSprite::resolveSprites() {
    m_sprites.clear();
    renderer::AtlasManager* atlas = renderer::AtlasManager::current();
    for (const std::string& name : m_textures)
        m_sprites.push_back(atlas ? atlas->getImage(name) : nullptr);
    invalidateDrawing();
}

bool UIAnimatedSprite::loadJson(const std::string& path) {
    ResourceManager* resources = AppContext::resources();
    if (!resources || !resources->exists(path)) {
        getLogger().error("File not exists: {}", path);
        return false;
    }
    const std::string text = io::readAll(*resources, path);
    if (text.empty()) {
        getLogger().error("Unable to load resource: {}", path);
        return false;
    }
    m_jsonPath = path;
    return applyDescription(text);
}

bool UIAnimatedSprite::applyDescription(std::string_view text) {
    const JSON::MVJSONReader reader(text);
    const JSON::MVJSONNode* root = reader.root();
    if (!root) {
        getLogger().error("Unable to parse json for UIAnimatedSprite {}", name().str());
        return false;
    }
    if (readBool(*root, "playing", isPlaying()))
        play();
    else
        stop();
    m_loop = readBool(*root, "loop", m_loop);
    setReverse(readBool(*root, "reverse", m_reverse));
    if (root->findValue("fps"))
        setFps(stringToDouble(root->getString("fps").c_str()));
    if (const json::JsonValue* textures = root->findValue("textures")) {
        m_textures.clear();
        if (textures->isArray())
            m_textures = root->getStrings("textures");
    }
    resolveSprites();
    return true;
}

void UIAnimatedSprite::advance() {
    const double t = now();
    const Status before = m_state;
    bool restarted = false;
    if (m_state == Status::Playing) {
        m_elapsed += t - m_lastTime;
        const double d = duration();
        if (m_elapsed >= d) {
            if (m_loop) {
                const double quotient = d > 0.0 ? std::trunc(m_elapsed / d) : 0.0;
                const double k =
                    std::isfinite(quotient) && quotient >= 0.0 && quotient < 4294967296.0 ? quotient : 0.0;
                m_elapsed -= k * d;
                restarted = true;
            } else {
                m_state = Status::Stopped;
                m_elapsed = d;
            }
        }
    }
    if (m_state == Status::Playing || m_state != before)
        report(restarted ? Status::Restarted : m_state);
    m_lastTime = t;
    const auto n = static_cast<int>(m_textures.size());
    if (n > 0) {
        const double p = progress();
        const auto frame = static_cast<long long>(m_reverse ? (1.0 - p) * n : p * n);
        m_currentFrame = static_cast<int>(std::min<long long>(frame, n - 1));
    }
}

void UIAnimatedSprite::onUpdate() {
    // A playing sprite changes with the clock.
    if (m_state == Status::Playing)
        invalidateDrawing();
}

void UIAnimatedSprite::drawContent(renderer::Canvas& canvas) {
    advance();
    if (m_currentFrame < 0 || static_cast<std::size_t>(m_currentFrame) >= m_sprites.size())
        return;
    const renderer::Sprite* sprite = m_sprites[static_cast<std::size_t>(m_currentFrame)];
    if (!sprite)
        return;
    canvas.drawSprite(*sprite, {0.0f, 0.0f, getWidth(), getHeight()});
}

} // namespace F2
