#include "engine/renderer/images/AtlasManager.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/io/IResourcePackAccess.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/ResourceManager.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/ImageLoader.h"
#include "engine/renderer/images/ImageSizeRules.h"
#include "engine/renderer/images/ImageThumbnails.h"
#include "engine/renderer/images/SpriteDescription.h"
#include "engine/renderer/shared/FunctionalResourceStateListener.h"
#include "engine/text/StringUtils.h"
#include "engine/text/Timer.h"

#include <algorithm>

namespace F2::renderer {
namespace {

constexpr const char* kAtlasDescription = "atlasses.json";
constexpr const char* kAliasDescription = "attribute_alias.json";
constexpr const char* kPlaceholderWord = " placeholder:";
constexpr std::uint32_t kAtlasItemFlags = 0x1C0;

Sprite builtIn(std::uint16_t top, std::uint16_t bottom, std::uint32_t flags) {
    Sprite sprite;
    sprite.width = 2;
    sprite.height = 2;
    sprite.uLeft = 0;
    sprite.vTop = top;
    sprite.uRight = 2;
    sprite.vBottom = bottom;
    sprite.flags = flags;
    return sprite;
}

// Their coordinates are texel positions in the lookup block every atlas texture and page begins with.
Sprite g_transparent = builtIn(0, 2, Sprite::Transparent);
Sprite g_black = builtIn(8, 10, Sprite::SolidBlack);
Sprite g_white = builtIn(4, 6, Sprite::SolidWhite);

AtlasManager* g_current = nullptr;

const IResourcePackAccess* pack() {
    const ResourceManager* resources = AppContext::resources();
    return resources ? resources->packAccess() : nullptr;
}

// The pack entry parsed as JSON; null when the pack lacks it, `ok` false when it does not parse.
bool readPackJson(const char* name, json::JsonValue& value, bool& present) {
    const IResourcePackAccess* access = pack();
    present = access && access->hasPackEntry(name);
    if (!present)
        return false;
    const auto source = access->openPackEntry(name);
    if (!source)
        return false;
    bool ok = false;
    value = json::parseString(source->readAll(), &ok);
    return ok;
}

std::uint16_t atlasCoordinate(std::int32_t position, std::int32_t size) {
    return position < size ? static_cast<std::uint16_t>(position * 32768 / size) : 32767;
}

} // namespace

AtlasManager* AtlasManager::current() {
    return g_current;
}

void AtlasManager::setCurrent(AtlasManager* manager) {
    g_current = manager;
}

void AtlasManager::clearCurrent(AtlasManager* manager) {
    if (g_current == manager)
        g_current = nullptr;
}

void AtlasManager::SpriteDeleter::operator()(Sprite* sprite) const {
    if (sprite != &g_transparent && sprite != &g_black && sprite != &g_white)
        delete sprite;
}

AtlasManager::AtlasManager(api::IDevice* device)
    : m_device(device)
    , m_self(std::make_shared<AtlasManager*>(this)) {
    loadAtlases();
    loadAttributeAliases();
    m_images["transparent"][""] = SpritePtr(&g_transparent);
    m_images["black"][""] = SpritePtr(&g_black);
    m_images["white"][""] = SpritePtr(&g_white);
    std::weak_ptr<AtlasManager*> self = m_self;
    m_retryTimer = std::make_unique<Timer>(
        [self] {
            if (auto manager = self.lock())
                (*manager)->onRetryTimer();
        },
        kParkedRetryMs, false);
}

AtlasManager::~AtlasManager() {
    m_self.reset();
    m_restoreListeners.clear();
    m_images.clear();
    for (api::ITexture2D* texture : m_atlasTextures)
        m_device->releaseTexture(texture);
    m_atlasTextures.clear();
    m_retryTimer.reset();
    m_pages.clear();
}

Sprite* AtlasManager::store(const std::string& name, const std::string& key, SpritePtr sprite) {
    SpritePtr& slot = m_images[name][key];
    if (!slot)
        slot = std::move(sprite);
    return slot.get();
}

bool AtlasManager::hasImage(const std::string& name, const std::string& sizeKey) const {
    const auto entry = m_images.find(name);
    return entry != m_images.end() && entry->second.count(sizeKey) != 0;
}

api::ITexture2D* AtlasManager::lastAtlasTexture() const {
    return m_atlasTextures.empty() ? nullptr : m_atlasTextures.back();
}

std::int32_t AtlasManager::keptCount(const Sprite* sprite) const {
    const auto kept = m_kept.find(sprite);
    return kept == m_kept.end() ? -1 : kept->second.count;
}

Sprite* AtlasManager::lookupImage(const std::string& name, bool keep, std::int32_t width, std::int32_t height,
                                  std::int32_t sizeFlags) {
    const auto entry = m_images.find(name);
    if (entry == m_images.end())
        return nullptr;
    Sprite* sprite = nullptr;
    if (const auto sized = entry->second.find(sizeKey(width, height, sizeFlags));
        sized != entry->second.end()) {
        sprite = sized->second.get();
    } else if (width != 0 || height != 0) {
        const auto natural = entry->second.find("");
        if (natural != entry->second.end() &&
            (natural->second->flags & (Sprite::Loading | Sprite::Failed)) == 0) {
            Sprite* candidate = natural->second.get();
            if (!tooFar(candidate->width, candidate->height, width, height) ||
                !flagsAllow(candidate->width, candidate->height, width, height, sizeFlags))
                sprite = candidate;
        }
    }
    if (!sprite)
        return nullptr;
    if (const auto kept = m_kept.find(sprite); kept != m_kept.end()) {
        if (keep) {
            ++kept->second.count;
        } else {
            // Asked for without keeping: it now lives as long as the manager.
            m_permanentRecords.push_back(kept->second.record);
            m_kept.erase(kept);
        }
    }
    return sprite;
}

Sprite* AtlasManager::getImage(const std::string& name, const std::string& placeholder, bool keep,
                               std::int32_t width, std::int32_t height, std::int32_t sizeFlags) {
    if (name.empty())
        return nullptr;
    if (Sprite* hit = lookupImage(name, keep, width, height, sizeFlags))
        return hit;

    std::string whole = name;
    std::string shownWhileLoading = placeholder;
    if (shownWhileLoading.empty()) {
        if (const std::size_t at = whole.find(kPlaceholderWord); at != std::string::npos) {
            const std::size_t start = at + std::char_traits<char>::length(kPlaceholderWord);
            const std::size_t end = std::min(whole.find(' ', start), whole.size());
            shownWhileLoading = whole.substr(start, end - start);
            whole.erase(at, end - at);
            // The same image asked for again with its placeholder must find what the first call stored.
            if (Sprite* hit = lookupImage(whole, keep, width, height, sizeFlags))
                return hit;
        }
    }

    if (const std::size_t blank = whole.find(' '); blank != std::string::npos) {
        const std::string base = whole.substr(0, blank);
        if (Sprite* baseSprite = getImage(base, shownWhileLoading, false, width, height, sizeFlags)) {
            SpritePtr described(new Sprite(*baseSprite));
            applySpriteDescription(*described, whole, m_aliases);
            Sprite* stored =
                store(whole, sizeKey(baseSprite->requestedWidth, baseSprite->requestedHeight, sizeFlags),
                      std::move(described));
            if (baseSprite->flags & Sprite::Loading) {
                if (PendingRequest* request = pendingRequestFilling(baseSprite))
                    request->waiting.push_back(stored);
            }
            return stored;
        }
        keep = false;
    }

    if (!ImageLoader::isWebName(ImageLoader::expandResourcePath(whole))) {
        if (Sprite* file = loadFileImage(whole, keep, width, height, sizeFlags))
            return file;
        return getImage(shownWhileLoading, {}, false, width, height, sizeFlags);
    }
    return loadWebImage(whole, shownWhileLoading, keep, width, height, sizeFlags);
}

Sprite* AtlasManager::requestImage(const std::string& name, const std::string& placeholder,
                                   ReadyCallback onReady, bool keep, std::int32_t width, std::int32_t height,
                                   std::int32_t sizeFlags) {
    Sprite* sprite = getImage(name, placeholder, keep, width, height, sizeFlags);
    if (sprite && (sprite->flags & Sprite::Loading)) {
        if (PendingRequest* request = pendingRequestFilling(sprite)) {
            request->callbacks.push_back(std::move(onReady));
            return sprite;
        }
    }
    if (onReady)
        onReady(sprite != nullptr);
    return sprite;
}

AtlasManager::PendingRequest* AtlasManager::pendingRequestFilling(const Sprite* sprite) {
    for (auto& [key, request] : m_pending) {
        if (std::find(request.waiting.begin(), request.waiting.end(), sprite) != request.waiting.end())
            return &request;
    }
    return nullptr;
}

Sprite* AtlasManager::loadFileImage(const std::string& name, bool keep, std::int32_t width,
                                    std::int32_t height, std::int32_t sizeFlags) {
    const std::string decoded = unescapeText(name);
    if (Sprite* hit = lookupImage(decoded, keep, width, height, sizeFlags))
        return hit;
    const std::string resolved = ImageLoader::isAvailableLocally(decoded) ? decoded : decoded + ".png";
    if (Sprite* hit = lookupImage(resolved, keep, width, height, sizeFlags))
        return hit;
    if (!ImageLoader::isAvailableLocally(resolved))
        return nullptr;

    std::int32_t naturalWidth = 0;
    std::int32_t naturalHeight = 0;
    if ((width != 0 || height != 0) &&
        ImageThumbnails::current().naturalSize(ImageLoader::expandResourcePath(resolved), naturalWidth,
                                               naturalHeight)) {
        if (!flagsAllow(naturalWidth, naturalHeight, width, height, sizeFlags))
            return loadFileImage(name, keep, 0, 0, 0);
        if (!tooFar(naturalWidth, naturalHeight, width, height)) {
            if (Sprite* natural = lookupImage(resolved, keep, 0, 0, 0))
                return natural;
            width = 0;
            height = 0;
        }
    }
    return startLoading(resolved, g_transparent, keep, width, height, sizeFlags);
}

Sprite* AtlasManager::loadWebImage(const std::string& url, const std::string& placeholder, bool keep,
                                   std::int32_t width, std::int32_t height, std::int32_t sizeFlags) {
    std::int32_t naturalWidth = 0;
    std::int32_t naturalHeight = 0;
    if ((width != 0 || height != 0) &&
        ImageThumbnails::current().naturalSize(url, naturalWidth, naturalHeight)) {
        if (!flagsAllow(naturalWidth, naturalHeight, width, height, sizeFlags))
            return loadWebImage(url, placeholder, keep, 0, 0, 0);
        if (!tooFar(naturalWidth, naturalHeight, width, height)) {
            if (Sprite* natural = lookupImage(url, keep, 0, 0, 0))
                return natural;
            width = 0;
            height = 0;
        }
    }
    const Sprite* shown = placeholder.empty() ? nullptr : getImage(placeholder, {}, false, 0, 0, 0);
    return startLoading(url, shown ? *shown : g_transparent, keep, width, height, sizeFlags);
}

Sprite* AtlasManager::startLoading(const std::string& name, const Sprite& shown, bool keep,
                                   std::int32_t width, std::int32_t height, std::int32_t sizeFlags) {
    const std::string key = sizeKey(width, height, sizeFlags);
    SpritePtr loading(new Sprite(shown));
    loading->flags |= Sprite::Loading;
    loading->requestedWidth = width;
    loading->requestedHeight = height;
    Sprite* sprite = store(name, key, std::move(loading));
    if (!(sprite->flags & Sprite::Loading))
        return sprite; // already there and loaded
    if (keep)
        m_kept[sprite] = KeptImage{RestoreRecord{name, key, width, height, sizeFlags, nullptr, -1, -1}, 1};
    PendingRequest& request = m_pending[requestKey(name, key)];
    const bool started = !request.waiting.empty();
    if (std::find(request.waiting.begin(), request.waiting.end(), sprite) == request.waiting.end())
        request.waiting.push_back(sprite);
    if (!started)
        startImageRequest(name, keep, width, height, sizeFlags);
    return sprite;
}

void AtlasManager::loadAtlases() {
    json::JsonValue atlases;
    bool present = false;
    const bool parsed = readPackJson(kAtlasDescription, atlases, present);
    if (!present)
        return;
    if (!parsed) {
        getLogger().error("Failed to parse '{}'", kAtlasDescription);
        return;
    }
    for (const auto& [atlasName, items] : atlases.asObject()) {
        if (!loadAtlasTexture(atlasName + ".webp") && !loadAtlasTexture(atlasName + ".png")) {
            getLogger().error("Failed to load atlas item: '{}'", atlasName);
            continue;
        }
        api::ITexture2D* texture = m_atlasTextures.back();
        const auto textureWidth = static_cast<std::int32_t>(texture->getWidth());
        const auto textureHeight = static_cast<std::int32_t>(texture->getHeight());
        for (const json::JsonValue& item : items.asArray()) {
            const std::string itemName = item.get("name").asString();
            if (itemName == "LOOKUP")
                continue;
            const std::int32_t x = item.get("x").asInt();
            const std::int32_t y = item.get("y").asInt();
            const std::int32_t w = item.get("w").asInt();
            const std::int32_t h = item.get("h").asInt();
            SpritePtr sprite(new Sprite);
            sprite->texture = texture;
            sprite->width = static_cast<std::int16_t>(w);
            sprite->height = static_cast<std::int16_t>(h);
            sprite->uLeft = atlasCoordinate(x, textureWidth);
            sprite->vTop = atlasCoordinate(y, textureHeight);
            // Coordinates are signed 16-bit on the device: an item that reaches the atlas's right or
            // bottom edge ends at 32767, not at 32768, which would wrap to the far side.
            sprite->uRight = static_cast<std::uint16_t>(
                std::min(sprite->uLeft + atlasCoordinate(w, textureWidth), 32767));
            sprite->vBottom = static_cast<std::uint16_t>(
                std::min(sprite->vTop + atlasCoordinate(h, textureHeight), 32767));
            sprite->flags = kAtlasItemFlags;
            const Sprite copy = *sprite;
            store(itemName, "", std::move(sprite));
            if (itemName.find('/') != std::string::npos)
                store(replaceAll(itemName, "/", ":"), "", SpritePtr(new Sprite(copy)));
        }
    }
}

void AtlasManager::loadAttributeAliases() {
    json::JsonValue aliases;
    bool present = false;
    if (!readPackJson(kAliasDescription, aliases, present) || !aliases.isObject())
        return;
    m_aliases.clear();
    for (const auto& [alias, description] : aliases.asObject())
        m_aliases[alias] = description.asString();
}

} // namespace F2::renderer
