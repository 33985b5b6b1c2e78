#include "directory/sync/SyncSummary.h"

namespace carddav {
namespace {

constexpr std::size_t kNamed = 10; // unreadable cards named; the others counted

} // namespace

std::string SyncSummary(const SyncCounts& c) {
    std::string text;
    if (c.uploaded + c.downloaded + c.deletedHere + c.deletedThere == 0)
        text = "The directory and the server were already the same.";
    else
        text = "Synchronized: " + std::to_string(c.uploaded) + " sent to the server, " +
               std::to_string(c.downloaded) + " taken from it, " + std::to_string(c.deletedThere) +
               " deleted there, " + std::to_string(c.deletedHere) + " deleted here" +
               (c.conflicts ? ", " + std::to_string(c.conflicts) + " changed on both sides." : ".");
    if (c.unreadable.empty())
        return text;
    const std::size_t n = c.unreadable.size();
    text += "\n\n" + std::to_string(n) + (n == 1 ? " card on the server could not be read: " :
                                                   " cards on the server could not be read: ");
    for (std::size_t i = 0; i < n && i < kNamed; ++i)
        text += (i ? ", " : "") + c.unreadable[i];
    if (n > kNamed)
        text += " and " + std::to_string(n - kNamed) + " more";
    text += ". They have no name, company or mail address the directory could show; they stay on the server as "
            "they are.";
    return text;
}

} // namespace carddav
