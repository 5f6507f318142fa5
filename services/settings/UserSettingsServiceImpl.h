#pragma once

#include "engine/json/JsonValue.h"
#include "engine/text/Timer.h"
#include "services/settings/SectionText.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace F2::services {

namespace wsapi {
class IWSAPIResponse;
}

// The current format version of a section name.
std::int32_t sectionVersion(const std::string& name);

// A delay of the delayed save: uniform below `maxMs` and below 32,768 ms.
std::int64_t randomSaveDelayMs(std::int64_t maxMs);

// Sends one section with "set-user-settings" on the "default" channel; null when no websocket client is
// registered.
std::shared_ptr<wsapi::IWSAPIResponse> sendSettingsSection(const std::string& name, std::int32_t version,
                                                           const std::string& clientId,
                                                           json::JsonValue config);

// The version a record is sent and mirrored with: its section's, or, for a section kept as text, the one
// it was stored in.
template <typename T> std::int32_t recordVersion(const std::string& name, const T&) {
    return sectionVersion(name);
}
inline std::int32_t recordVersion(const std::string&, const SectionText& record) {
    return record.version;
}

// One settings section: its current record, the record last handed to the sender and the delayed save.
// Records are immutable; a change installs a new one. Main thread (the mutex guards against re-entry from
// timers and answers only).
template <typename T> class UserSettingsServiceImpl {
public:
    UserSettingsServiceImpl(std::string sectionName, const std::string* clientIdText)
        : name(std::move(sectionName))
        , clientId(clientIdText) {
        saveTimer = std::make_unique<Timer>();
        saveTimer->setCallback([this] { saveIfChanged(); });
        saveTimer->setRepeat(false);
        saveTimer->setInterval(0);
    }
    ~UserSettingsServiceImpl() {
        flushPendingSave();
        saveTimer.reset();
    }
    UserSettingsServiceImpl(const UserSettingsServiceImpl&) = delete;
    UserSettingsServiceImpl& operator=(const UserSettingsServiceImpl&) = delete;

    std::shared_ptr<const T> get() const {
        std::lock_guard lock(mutex);
        return current;
    }
    // Null clears the record and what was last sent, so that the next record is sent whatever it holds.
    void set(std::shared_ptr<const T> record) {
        std::lock_guard lock(mutex);
        if (!record)
            lastSaved.reset();
        current = std::move(record);
    }
    // Sends the current record when it differs from the one last sent; true when sent. Cancels a pending
    // delayed save either way.
    bool saveIfChanged() {
        std::shared_ptr<const T> sending;
        {
            std::lock_guard lock(mutex);
            saveTimer->stop();
            if (!current || (lastSaved && *current == *lastSaved))
                return false;
            lastSaved = current;
            sending = current;
        }
        sendToServer(sending);
        return true;
    }
    void flushPendingSave() {
        {
            std::lock_guard lock(mutex);
            if (!saveTimer->isRunning())
                return;
            saveTimer->stop();
        }
        saveIfChanged();
    }
    // Starts the delayed save unless one is pending: the earlier deadline stands.
    void scheduleSave(std::int64_t maxMs) {
        std::lock_guard lock(mutex);
        if (saveTimer->isRunning())
            return;
        saveTimer->setInterval(randomSaveDelayMs(maxMs));
        saveTimer->start();
    }
    bool isSavePending() const { return saveTimer->isRunning(); }

    // The section's entry of the settings text: {"name", "version", "config"}; "config" is the empty text
    // without a record.
    json::JsonValue fileEntry() const {
        const std::shared_ptr<const T> record = get();
        json::JsonValue config;
        std::int32_t version = sectionVersion(name);
        if (record) {
            std::string error;
            T::toJson(*record, config, &error);
            version = recordVersion(name, *record);
        }
        json::JsonValue entry(json::JsonValue::Object);
        entry.set("name", name);
        entry.set("version", version);
        entry.set("config", config.isNull() ? json::JsonValue("") : std::move(config));
        return entry;
    }

    const std::string name;
    const std::string* const clientId;

private:
    void sendToServer(const std::shared_ptr<const T>& record) {
        json::JsonValue config;
        std::string error;
        // A record that cannot be written is not sent: an empty or partial section would replace the
        // stored one.
        if (!T::toJson(*record, config, &error) || config.isNull())
            return;
        saveRequest = sendSettingsSection(name, recordVersion(name, *record), *clientId, std::move(config));
    }

    mutable std::mutex mutex;
    std::shared_ptr<const T> current;
    std::shared_ptr<const T> lastSaved;
    std::shared_ptr<wsapi::IWSAPIResponse> saveRequest;
    std::unique_ptr<Timer> saveTimer;
};

} // namespace F2::services
