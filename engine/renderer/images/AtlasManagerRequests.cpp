// The asynchronous half of the atlas manager: loads and their completions, retries and parking, dynamic
// pages, releases and the refilling of textures after a device loss.
#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/net/http/IRequestManager.h"
#include "engine/net/local/MVNetwork.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/Image.h"
#include "engine/renderer/images/ImageLoader.h"
#include "engine/renderer/images/ImageSizeRules.h"
#include "engine/renderer/images/ImageThumbnails.h"
#include "engine/renderer/shared/FunctionalResourceStateListener.h"
#include "engine/text/Timer.h"

#include <algorithm>

namespace F2::renderer {
namespace {

constexpr std::uint32_t kLoadStateFlags =
    Sprite::Loading | Sprite::SolidBlack | Sprite::SolidWhite | Sprite::Transparent;
constexpr std::int32_t kLargestPage = 2048;

std::int32_t pageSide(std::int32_t side, std::int32_t usual) {
    if (side < usual)
        return usual;
    std::int32_t power = 1;
    while (power < side + 4)
        power <<= 1;
    return power;
}

std::uintptr_t identity(const void* texture) {
    return reinterpret_cast<std::uintptr_t>(texture);
}

} // namespace

void AtlasManager::startImageRequest(const std::string& name, bool keep, std::int32_t width,
                                     std::int32_t height, std::int32_t sizeFlags) {
    std::weak_ptr<AtlasManager*> self = m_self;
    ImageLoader::loadImageAsync(
        name,
        [self, name, keep, width, height, sizeFlags](std::unique_ptr<Image> image, bool available) {
            if (auto manager = self.lock())
                (*manager)->onImageLoaded(name, keep, width, height, sizeFlags, std::move(image), available);
        },
        width, height, sizeFlags);
}

void AtlasManager::onImageLoaded(const std::string& name, bool keep, std::int32_t width, std::int32_t height,
                                 std::int32_t sizeFlags, std::unique_ptr<Image> image, bool available) {
    const std::string key = sizeKey(width, height, sizeFlags);
    const std::string pendingKey = requestKey(name, key);
    if (!image || !image->isUsable()) {
        getLogger().error("Failed to load image async '{}' size=({},{}) available={}", name, width, height,
                          available);
        PendingRequest& request = m_pending[pendingKey];
        if (request.attempts < kMaxRetries) {
            std::weak_ptr<AtlasManager*> self = m_self;
            Timer::singleShot(kRetryDelayMs, [self, name, keep, width, height, sizeFlags] {
                if (auto manager = self.lock())
                    (*manager)->retryImageRequest(name, keep, width, height, sizeFlags);
            });
            return;
        }
        PendingRequest failed = std::move(request);
        m_pending.erase(pendingKey);
        failRequest(std::move(failed), available, pendingKey,
                    ParkedRequest{{}, name, width, height, keep, sizeFlags});
        return;
    }

    const TextureAtlas::Region region =
        allocateRegion(image->format(), image->width(), image->height(), keep);
    getLogger().trace("Async texture request for '{}': updating {:x}", name, identity(region.texture));
    PendingRequest request;
    if (auto found = m_pending.find(pendingKey); found != m_pending.end()) {
        request = std::move(found->second);
        m_pending.erase(found);
    }
    if (!region.texture || !image->uploadTo(region.texture, region.x, region.y)) {
        getLogger().error("Failed to update atlas for '{}'", name);
        for (Sprite* sprite : request.waiting)
            sprite->flags = (sprite->flags & ~Sprite::Loading) | Sprite::Failed;
        for (const ReadyCallback& callback : request.callbacks)
            if (callback)
                callback(false);
        return;
    }

    Sprite* keptSprite = nullptr;
    if (keep) {
        const auto entry = m_images.find(name);
        if (entry != m_images.end()) {
            if (const auto sized = entry->second.find(key); sized != entry->second.end()) {
                if (const auto kept = m_kept.find(sized->second.get()); kept != m_kept.end()) {
                    kept->second.record.texture = region.texture;
                    kept->second.record.x = region.x;
                    kept->second.record.y = region.y;
                    kept->second.record.sizeKey = key;
                    keptSprite = sized->second.get();
                }
            }
        }
    } else {
        m_permanentRecords.push_back(
            RestoreRecord{name, key, width, height, sizeFlags, region.texture, region.x, region.y});
    }

    const auto textureWidth = static_cast<std::int32_t>(region.texture->getWidth());
    const auto textureHeight = static_cast<std::int32_t>(region.texture->getHeight());
    const auto uLeft = static_cast<std::uint16_t>(region.x * 32767 / textureWidth);
    const auto vTop = static_cast<std::uint16_t>(region.y * 32767 / textureHeight);
    const auto uRight = static_cast<std::uint16_t>(uLeft + image->width() * 32767 / textureWidth);
    const auto vBottom = static_cast<std::uint16_t>(vTop + image->height() * 32767 / textureHeight);
    for (Sprite* sprite : request.waiting) {
        sprite->flags = (sprite->flags & ~kLoadStateFlags) | Sprite::OwnPixels;
        if (image->format() != Image::Grey)
            sprite->flags |= Sprite::Colour;
        sprite->width = image->width();
        sprite->height = image->height();
        sprite->uLeft = uLeft;
        sprite->vTop = vTop;
        sprite->uRight = uRight;
        sprite->vBottom = vBottom;
        sprite->texture = region.texture;
    }
    // Every holder gave it back while it loaded.
    if (keptSprite && keptCount(keptSprite) == 0)
        releaseImage(keptSprite, true);
    for (const ReadyCallback& callback : request.callbacks)
        if (callback)
            callback(true);
    getLogger().trace("Async texture request for '{}' completed. (Target texture: {:x})", name,
                      identity(region.texture));
}

void AtlasManager::failRequest(PendingRequest request, bool available, const std::string& pendingKey,
                               const ParkedRequest& parked) {
    for (Sprite* sprite : request.waiting)
        sprite->flags = (sprite->flags & ~Sprite::Loading) | Sprite::Failed;
    if (available && !request.waiting.empty()) {
        auto [entry, created] = m_parked.try_emplace(pendingKey, parked);
        entry->second.waiting.insert(entry->second.waiting.end(), request.waiting.begin(),
                                     request.waiting.end());
        if (!m_retryTimerRunning) {
            m_retryTimerRunning = true;
            m_retryTimer->start();
        }
    }
    for (const ReadyCallback& callback : request.callbacks)
        if (callback)
            callback(false);
}

void AtlasManager::retryImageRequest(const std::string& name, bool keep, std::int32_t width,
                                     std::int32_t height, std::int32_t sizeFlags) {
    PendingRequest& request = m_pending[requestKey(name, sizeKey(width, height, sizeFlags))];
    if (++request.attempts <= kMaxRetries)
        startImageRequest(name, keep, width, height, sizeFlags);
}

void AtlasManager::onRetryTimer() {
    std::weak_ptr<AtlasManager*> self = m_self;
    MVNetwork::instance().requestManager().checkConnectivity([self](bool reachable) {
        MVMessageQueueImpl* bus = AppContext::messageQueue();
        if (!bus)
            return;
        bus->pushTask([self, reachable] {
            auto manager = self.lock();
            if (!manager)
                return;
            ++(*manager)->m_connectivityAnswers;
            if (reachable) {
                (*manager)->retryParkedRequests();
                (*manager)->m_retryTimerRunning = false;
            } else {
                (*manager)->m_retryTimer->restart();
            }
        });
    });
}

void AtlasManager::retryParkedRequests() {
    std::unordered_map<std::string, ParkedRequest> parked;
    parked.swap(m_parked);
    for (auto& [key, entry] : parked) {
        PendingRequest& request = m_pending[key];
        for (Sprite* sprite : entry.waiting) {
            sprite->flags = (sprite->flags & ~Sprite::Failed) | Sprite::Loading;
            request.waiting.push_back(sprite);
        }
        startImageRequest(entry.name, entry.keep, entry.width, entry.height, entry.sizeFlags);
    }
}

TextureAtlas::Region AtlasManager::allocateRegion(std::int32_t format, std::int32_t width,
                                                  std::int32_t height, bool releasable) {
    const api::PixelFormat deviceFormat = Image::deviceFormatOf(format);
    for (const auto& page : m_pages) {
        if (!page->texture() || page->texture()->getFormat() != deviceFormat ||
            page->releasable() != releasable)
            continue;
        const TextureAtlas::Region region = page->allocate(width, height);
        if (!region.texture)
            continue;
        if (releasable) {
            // A freed region may have held another image: clear the padding right of and below this one.
            const std::size_t bytes = static_cast<std::size_t>(format + 1) *
                                      static_cast<std::size_t>(std::max(width, height) + kPagePadding) *
                                      kPagePadding;
            if (m_zeros.size() < bytes)
                m_zeros.resize(bytes, 0);
            region.texture->update(0, static_cast<std::uint32_t>(region.x + width),
                                   static_cast<std::uint32_t>(region.y), kPagePadding,
                                   static_cast<std::uint32_t>(height), m_zeros.data(), 0);
            region.texture->update(
                0, static_cast<std::uint32_t>(region.x), static_cast<std::uint32_t>(region.y + height),
                static_cast<std::uint32_t>(width + kPagePadding), kPagePadding, m_zeros.data(), 0);
        }
        return region;
    }

    const std::int32_t largest = m_device->capabilities().maxTextureSize;
    const std::int32_t usual = std::min(largest, kLargestPage);
    const std::int32_t pageWidth = pageSide(width, usual);
    const std::int32_t pageHeight = pageSide(height, usual);
    if (pageWidth > largest || pageHeight > largest)
        return {};
    m_pages.push_back(std::make_unique<TextureAtlas>(m_device, static_cast<std::int16_t>(pageWidth),
                                                     static_cast<std::int16_t>(pageHeight), kPagePadding,
                                                     format, false, releasable));
    api::ITexture2D* texture = m_pages.back()->texture();
    if (!texture) {
        m_pages.pop_back();
        return {};
    }
    addRestoreListener(texture, [this, texture] { restorePage(texture); });
    return m_pages.back()->allocate(width, height);
}

void AtlasManager::addRestoreListener(api::ITexture2D* texture, std::function<void()> restore) {
    m_restoreListeners.push_back(shared::makeResourceStateListener(
        texture, [restore = std::move(restore)](api::IResource*) { restore(); }));
}

void AtlasManager::restorePage(api::ITexture2D* texture) {
    for (const RestoreRecord& record : m_permanentRecords)
        if (record.texture == texture)
            restoreRegion(record);
    for (const auto& [sprite, kept] : m_kept)
        if (kept.record.texture == texture)
            restoreRegion(kept.record);
}

void AtlasManager::restoreRegion(const RestoreRecord& record) {
    getLogger().trace("Restoring '{}'.", record.name);
    std::weak_ptr<AtlasManager*> self = m_self;
    ImageLoader::loadImageAsync(
        record.name,
        [self, record](std::unique_ptr<Image> image, bool) {
            auto manager = self.lock();
            if (!manager)
                return;
            if (!image || !image->isUsable()) {
                getLogger().error("Failed to load image '{}' during restore an item", record.name);
                return;
            }
            // The page may have been dropped while the image loaded.
            if (!(*manager)->ownsTexture(record.texture) ||
                !image->uploadTo(record.texture, record.x, record.y)) {
                getLogger().critical(
                    "Failed to update texture region while restoring '{}{}'. Expect it to become transparent",
                    record.name, record.sizeKey);
            }
        },
        record.width, record.height, record.sizeFlags);
}

bool AtlasManager::ownsTexture(const api::ITexture2D* texture) const {
    return std::any_of(m_pages.begin(), m_pages.end(),
                       [texture](const auto& page) { return page->texture() == texture; }) ||
           std::find(m_atlasTextures.begin(), m_atlasTextures.end(), texture) != m_atlasTextures.end();
}

void AtlasManager::dropPage(std::size_t index) {
    api::ITexture2D* texture = m_pages[index]->texture();
    // The listener goes before the texture it listens to.
    std::erase_if(m_restoreListeners,
                  [texture](const auto& listener) { return listener->resource == texture; });
    m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(index));
}

bool AtlasManager::releaseImage(Sprite* sprite, bool force) {
    const auto kept = m_kept.find(sprite);
    if (kept == m_kept.end())
        return false;
    if (force)
        kept->second.count = 0;
    else
        --kept->second.count;
    if (kept->second.count >= 1)
        return true;
    const RestoreRecord record = kept->second.record;
    if (record.x == -1 && record.y == -1)
        return true; // still loading or failed: the completion that places it releases it
    const auto page = std::find_if(m_pages.begin(), m_pages.end(), [sprite](const auto& candidate) {
        return candidate->releasable() && candidate->texture() == sprite->texture;
    });
    if (page == m_pages.end())
        return false;
    const bool freed = (*page)->free(record.x, record.y, sprite->width, sprite->height);
    m_kept.erase(kept);
    if (const auto entry = m_images.find(record.name); entry != m_images.end()) {
        entry->second.erase(record.sizeKey); // frees the sprite
        if (entry->second.empty())
            m_images.erase(entry);
    }
    if (!m_pages.empty() && m_pages.back()->regionCount() == 0)
        dropPage(m_pages.size() - 1);
    return freed;
}

} // namespace F2::renderer
