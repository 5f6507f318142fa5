#pragma once

#include "engine/renderer/images/Sprite.h"
#include "engine/renderer/images/TextureAtlas.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2 {
class Timer;
}

namespace F2::renderer {

class Image;

namespace api {
class IDevice;
class ITexture2D;
} // namespace api

namespace shared {
class FunctionalResourceStateListener;
}

// Turns image names into sprites: items of the pack's texture atlases ("atlasses.json"), the built-in
// "transparent", "white" and "black", size variants and described variants ("name 9patch:16 scale:2x") of
// other images, files and pack entries, and web images. Images outside the atlases load asynchronously: the
// caller gets a loading sprite at once, which is filled in place when the image arrives, so sprite pointers
// stay valid for the manager's life (kept images until released). Loaded images are packed into dynamic atlas
// pages; failed loads are retried, then parked until the network is back; textures are refilled after a
// device loss. Main thread only.
class AtlasManager {
public:
    using ReadyCallback = std::function<void(bool)>;

    struct PendingRequest {
        std::vector<Sprite*> waiting;
        std::vector<ReadyCallback> callbacks;
        std::int32_t attempts = 0;
    };
    struct ParkedRequest {
        std::vector<Sprite*> waiting;
        std::string name;
        std::int32_t width = 0;
        std::int32_t height = 0;
        bool keep = false;
        std::int32_t sizeFlags = 0;
    };
    struct RestoreRecord {
        std::string name;
        std::string sizeKey;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t sizeFlags = 0;
        api::ITexture2D* texture = nullptr;
        std::int16_t x = -1;
        std::int16_t y = -1;
    };

    static constexpr std::int32_t kMaxRetries = 5;
    static constexpr std::int64_t kRetryDelayMs = 100;
    static constexpr std::int64_t kParkedRetryMs = 5000;
    static constexpr std::int16_t kPagePadding = 2;

    // Reads the atlases and aliases of the embedded pack, registers the built-in images and makes the retry
    // timer.
    explicit AtlasManager(api::IDevice* device);
    ~AtlasManager();
    // The manager of the renderer front object, which registers it; null while there is none. Lower floors
    // that draw images (the bitmap fonts) reach it here.
    static AtlasManager* current();
    static void setCurrent(AtlasManager* manager);
    static void clearCurrent(AtlasManager* manager);
    AtlasManager(const AtlasManager&) = delete;
    AtlasManager& operator=(const AtlasManager&) = delete;

    // The sprite of the name at the requested size (0: natural on that side), or null. With `keep` the image
    // is reference-counted and given back with releaseImage.
    Sprite* getImage(const std::string& name, const std::string& placeholder = {}, bool keep = false,
                     std::int32_t width = 0, std::int32_t height = 0, std::int32_t sizeFlags = 0);
    // As getImage; `onReady` runs before the return when the sprite is not loading (true when there is one),
    // else once on the main thread when its load completes (true) or fails for good (false).
    Sprite* requestImage(const std::string& name, const std::string& placeholder, ReadyCallback onReady,
                         bool keep = false, std::int32_t width = 0, std::int32_t height = 0,
                         std::int32_t sizeFlags = 0);
    bool hasImage(const std::string& name, const std::string& sizeKey = {}) const;
    // The atlas texture made last, or null; the canvas draws the built-in images from its lookup block.
    api::ITexture2D* lastAtlasTexture() const;
    api::IDevice* device() const { return m_device; }

    void loadAtlases();
    void loadAttributeAliases();
    // Makes the atlas texture of a pack resource (".webp" or ".png"): from a valid BC7 cache file when the
    // device takes BC7, else by decoding (and then compressing for the next start on a worker).
    bool loadAtlasTexture(const std::string& resourceName);

    // Gives back one reference of a kept image; frees its page region at zero. `force` drops every reference.
    bool releaseImage(Sprite* sprite, bool force = false);

    void startImageRequest(const std::string& name, bool keep, std::int32_t width, std::int32_t height,
                           std::int32_t sizeFlags);
    void onImageLoaded(const std::string& name, bool keep, std::int32_t width, std::int32_t height,
                       std::int32_t sizeFlags, std::unique_ptr<Image> image, bool available);
    void retryImageRequest(const std::string& name, bool keep, std::int32_t width, std::int32_t height,
                           std::int32_t sizeFlags);
    void retryParkedRequests();
    // A region of a dynamic page of the image format, with a new page when none has room.
    TextureAtlas::Region allocateRegion(std::int32_t format, std::int32_t width, std::int32_t height,
                                        bool releasable);
    void restoreRegion(const RestoreRecord& record);

    const std::unordered_map<std::string, std::string>& attributeAliases() const { return m_aliases; }
    const std::deque<std::unique_ptr<TextureAtlas>>& dynamicPages() const { return m_pages; }
    std::size_t atlasTextureCount() const { return m_atlasTextures.size(); }
    std::size_t pendingCount() const { return m_pending.size(); }
    std::size_t parkedCount() const { return m_parked.size(); }
    bool retryTimerRunning() const { return m_retryTimerRunning; }
    // The reference count of a kept image, or -1.
    std::int32_t keptCount(const Sprite* sprite) const;
    // How many connectivity answers reached the main thread.
    std::int32_t connectivityAnswersForTesting() const { return m_connectivityAnswers; }

private:
    struct SpriteDeleter {
        void operator()(Sprite* sprite) const;
    };
    using SpritePtr = std::unique_ptr<Sprite, SpriteDeleter>;
    struct KeptImage {
        RestoreRecord record;
        std::int32_t count = 1;
    };

    Sprite* lookupImage(const std::string& name, bool keep, std::int32_t width, std::int32_t height,
                        std::int32_t sizeFlags);
    Sprite* loadFileImage(const std::string& name, bool keep, std::int32_t width, std::int32_t height,
                          std::int32_t sizeFlags);
    Sprite* loadWebImage(const std::string& url, const std::string& placeholder, bool keep,
                         std::int32_t width, std::int32_t height, std::int32_t sizeFlags);
    // Stores a loading copy of `shown` under the name and starts its load.
    Sprite* startLoading(const std::string& name, const Sprite& shown, bool keep, std::int32_t width,
                         std::int32_t height, std::int32_t sizeFlags);
    // Keeps the sprite under (name, key); an entry already there is kept and returned instead.
    Sprite* store(const std::string& name, const std::string& key, SpritePtr sprite);
    PendingRequest* pendingRequestFilling(const Sprite* sprite);
    void failRequest(PendingRequest request, bool available, const std::string& requestKey,
                     const ParkedRequest& parked);
    void restorePage(api::ITexture2D* texture);
    void addRestoreListener(api::ITexture2D* texture, std::function<void()> restore);
    void dropPage(std::size_t index);
    bool ownsTexture(const api::ITexture2D* texture) const;
    void onRetryTimer();

    api::IDevice* m_device = nullptr;
    std::unordered_map<std::string, std::unordered_map<std::string, SpritePtr>> m_images;
    std::unordered_map<std::string, ParkedRequest> m_parked;
    std::deque<api::ITexture2D*> m_atlasTextures;
    std::deque<std::unique_ptr<shared::FunctionalResourceStateListener>> m_restoreListeners;
    std::deque<std::unique_ptr<TextureAtlas>> m_pages;
    std::unordered_map<std::string, PendingRequest> m_pending;
    std::deque<RestoreRecord> m_permanentRecords;
    std::unordered_map<std::string, std::string> m_aliases;
    std::unordered_map<const Sprite*, KeptImage> m_kept;
    std::vector<std::uint8_t> m_zeros;
    bool m_retryTimerRunning = false;
    std::int32_t m_connectivityAnswers = 0;
    std::unique_ptr<Timer> m_retryTimer;
    // Completions, delayed retries and connectivity answers can outlive the manager; they hold this weakly.
    std::shared_ptr<AtlasManager*> m_self;
};

} // namespace F2::renderer
