/*
 * Polls a folder for messages and hands them to the subscribed handlers. Pump first delivers the
 * token if it is still due, then lists the inbox, parses each file with ParseMessage and moves it
 * out before calling the handler. The handlers, the token flag and the set of files that would not
 * move are shared by the whole file, and Subscribe resets all three.
 */
#include "services/PushMessages.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "save/FileRemoval.h"

namespace fs = std::filesystem;

namespace messaging {

namespace {

Handlers subscribed;
bool tokenDelivered = false;

std::string Token() {
    const std::string path = engine::Application::persistentDataPath() + "/messaging-token";
    // Only the length is checked: text that is not exactly 64 characters long is replaced by a new
    // token, as is a missing file.
    if (auto text = engine::Application::ReadAllText(path, 256); text && text->size() == 64) return *text;
    std::random_device rd;
    static const char hex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 64; ++i) token.push_back(hex[rd() % 16]);
    engine::Application::WriteAllText(path, token);
    return token;
}

// Messages handled already that could neither be moved nor deleted: never read twice in this run.
std::set<fs::path> stuck;

// Moves a handled message out of the inbox, or deletes it; false (logged) when it stays.
bool MoveTo(const fs::path& file, const char* sub) {
    std::error_code ec;
    const fs::path folder = file.parent_path() / sub;
    fs::create_directories(folder, ec);
    // An error from creating the folder needs no check of its own, because the rename then fails
    // and sets ec again. A file of the same name already in the subfolder is replaced.
    fs::rename(file, folder / file.filename(), ec);
    if (!ec) return true;
    if (FileRemoval::Remove(file.string(), "Push messages", "it stays in the inbox; this run reads it no more"))
        return true;
    stuck.insert(file);
    return false;
}

// The first `limit` bytes of UTF-8 text, shortened to the last whole character: a cut inside one
// leaves text that the labels draw as boxes and the state document cannot write.
std::string Cut(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte left out. If it continues a character, end steps back to that
    // character's first byte: with limit 500 and a two-byte character at 499 and 500, the result
    // is 499 bytes.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::string InboxFolder() { return engine::Application::persistentDataPath() + "/inbox"; }

void Subscribe(Handlers handlers) {
    subscribed = std::move(handlers);
    tokenDelivered = false;
    stuck.clear();
}

bool ParseMessage(const std::string& text, Message& out, std::string& error) {
    if (text.size() > kMaxMessageBytes) {
        error = "it is larger than " + std::to_string(kMaxMessageBytes) + " bytes";
        return false;
    }
    // With exceptions off, broken JSON yields a discarded value, which is not an object and so
    // fails the next check.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        error = "it is not a JSON object";
        return false;
    }
    auto from = doc.find("from");
    if (from == doc.end() || !from->is_string() || from->get<std::string>().empty()) {
        error = "it has no sender (\"from\" text)";
        return false;
    }
    // Cleared only once the sender is accepted, and filled step by step after that, so out is
    // meaningful only when the result is true.
    out = Message{};
    out.From = Cut(from->get<std::string>(), 128);
    if (auto n = doc.find("notification"); n != doc.end()) {
        if (!n->is_object()) {
            error = "\"notification\" is not an object";
            return false;
        }
        // A missing title or body stays empty, but one that is present and not text, null
        // included, rejects the whole message.
        for (const char* key : {"title", "body"}) {
            auto v = n->find(key);
            if (v == n->end()) continue;
            if (!v->is_string()) {
                error = std::string("\"notification\".\"") + key + "\" is not text";
                return false;
            }
            (std::string(key) == "title" ? out.Title : out.Body) = Cut(v->get<std::string>(), 500);
        }
    }
    if (auto d = doc.find("data"); d != doc.end()) {
        if (!d->is_object()) {
            error = "\"data\" is not an object";
            return false;
        }
        // Values that are not text are passed over without an error: {"k": 1, "m": "x"} leaves
        // only m.
        for (const auto& [k, v] : d->items())
            if (v.is_string()) out.Data[k] = v.get<std::string>();
    }
    return true;
}

void Pump() {
    if (!tokenDelivered) {
        // Set before the call, so a handler that pumps again does not get the token twice. It is
        // also set when there is no token handler.
        tokenDelivered = true;
        if (subscribed.tokenReceived) subscribed.tokenReceived(Token());
    }
    std::error_code ec;
    // The paths are collected first because moving files while the folder is being iterated could
    // upset the listing. The read and rejected subfolders are skipped as they are not regular
    // files, and a missing inbox gives an empty list.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(InboxFolder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && !stuck.count(it->path())) files.push_back(it->path());
    // Directory order is unspecified; sorting makes delivery follow the file names as text, so
    // "10.json" comes before "2.json".
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::error_code sizeError;
        const auto size = fs::file_size(file, sizeError);
        std::optional<std::string> text;
        if (!sizeError && size <= kMaxMessageBytes) text = engine::Application::ReadAllText(file.string(), kMaxMessageBytes);
        Message message;
        // Stands when the file was too large or unreadable; ParseMessage overwrites it with its
        // own reason when it refuses the text.
        std::string error = "it cannot be read or is larger than " + std::to_string(kMaxMessageBytes) + " bytes";
        if (!text || !ParseMessage(*text, message, error)) {
            engine::Log::Warning("Push message " + file.string() + " skipped: " + error + "; moved to inbox/rejected");
            MoveTo(file, "rejected");
            continue;
        }
        // Moved before the handler runs, so a nested Pump cannot deliver the same message again.
        // With no message handler the file still goes to read.
        MoveTo(file, "read");
        if (subscribed.messageReceived) subscribed.messageReceived(message);
    }
}

}  // namespace messaging
