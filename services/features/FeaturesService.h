#pragma once

#include "engine/base/MVMessageSubscriber.h"
#include "services/features/FeatureReader.h"
#include "services/model/IFeaturesService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace F2 {
class MVMessageData;
class MVMessageQueueImpl;
} // namespace F2

namespace F2::services {

// Key of a (name, version) pair: FNV-1a of the name's bytes XOR FNV-1a of the version's four bytes
// (little-endian), each from the offset basis; two versions of a name are two keys.
std::uint64_t featureKey(const std::string& name, std::int32_t version);

// The client's feature flags, merged from the built-in defaults, the server's lists and updates, the
// cached last table (local key-value store) and local overrides (a data-folder file, in effect only in
// developer mode). It answers on the main thread; its changes are announced as EventFeatureChange tasks
// on the bus.
class FeaturesService final : public IFeaturesService {
public:
    // The version that local override changes are announced with.
    static constexpr std::int32_t kOverrideVersion = 2147483647;
    static constexpr const char* kCacheKey = "features-cache.conf";
    static constexpr const char* kIdentityKey = "features-identity.conf";
    static constexpr const char* kOverridesFile = "local-ab-features.conf";

    // The signed-in user's data that the enabling rules and the profile fallback read; none before the
    // profile is known.
    using UserSource = std::function<std::optional<FeatureUser>()>;

    explicit FeaturesService(UserSource users = {});
    ~FeaturesService() override;

    const std::vector<ContractId>& contracts() const override;
    const char* name() const override { return "FeaturesService"; }
    // Takes the bus, loads the overrides (developer mode), the defaults, the cache and the identity, and
    // binds its bus handlers and the "SOCKET features" / "SOCKET feature-updated" records. Never fails.
    bool start(ServiceRegistry& registry) override;
    // Unbinds the records' handlers.
    void stop() override;
    void* query(ContractId contract) override;

    bool isReady() const override { return m_ready; }
    std::vector<std::pair<std::int32_t, std::string>> listFeatures() const override;
    std::shared_ptr<const VozFeatureData> getFeature(const std::string& name,
                                                     std::int32_t version) const override;
    std::shared_ptr<const VozFeatureData> getFeature(const std::string& name) const override;
    std::int32_t currentVersion(const std::string& name) const override;
    bool isInstrumentTypeEnabled(std::int32_t type) const override;
    bool isEnabled(const std::string& name, std::int32_t version) const override;
    bool isEnabled(const std::string& name) const override;
    bool isNotDisabled(const std::string& name, std::int32_t version) const override;
    bool isNotDisabled(const std::string& name) const override;
    bool isLocallyOverridden(const std::string& name, std::int32_t version) const override;
    bool isLocallyOverridden(const std::string& name) const override;
    std::optional<bool> isRegulated() const override { return m_regulated; }
    std::string identity() const override { return m_identity; }

    void setUserSource(UserSource users) { m_users = std::move(users); }

private:
    using Table = std::unordered_map<std::uint64_t, std::shared_ptr<const VozFeatureData>>;

    static bool developerMode();
    std::shared_ptr<const VozFeatureData> lookUp(std::uint64_t key) const;
    void store(Table& table, std::shared_ptr<const VozFeatureData> record);
    void resetToDefaults();
    void announce(const std::shared_ptr<const VozFeatureData>& record, const std::string& category,
                  std::int32_t version);
    void announceUnreceived();
    void updateRegulation();
    void onFullProfile();

    // Server lists and updates.
    bool applyFullList(const std::string& text);
    void onFeaturesAnswer(const std::shared_ptr<const MVMessageData>& record);
    void onFeatureUpdated(const std::shared_ptr<const MVMessageData>& record);

    // Local stores.
    void loadCache(bool announcing);
    void writeCache() const;
    void loadOverrides();
    void writeOverrides() const;
    void setOverride(const std::string& name, bool isEnabled, const std::string& status,
                     const std::string& params, std::int32_t version);
    void resetOverride(const std::string& name, std::int32_t version);
    void resetAllOverrides();

    Table m_features;
    Table m_localOverrides;
    std::unordered_set<std::uint64_t> m_receivedKeys;
    std::unordered_map<std::string, std::int32_t> m_currentVersions;
    bool m_ready = false;
    bool m_profileHandled = false;
    std::string m_identity;
    std::optional<bool> m_regulated;
    UserSource m_users;
    std::shared_ptr<MVMessageQueueImpl> m_bus;
    std::unique_ptr<MVMessageSubscriber> m_subscriber;
};

} // namespace F2::services
