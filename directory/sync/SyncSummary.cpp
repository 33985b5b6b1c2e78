/*
 * Turns the counts of a finished sync into its closing message: an opening sentence on what moved,
 * then one paragraph for each non-empty list of cards left unread, all appended to the same
 * string.
 */
#include "directory/sync/SyncSummary.h"

namespace carddav {
namespace {

constexpr std::size_t kNamed = 10; // cards named in a paragraph; the others counted

// A paragraph naming the cards of `hrefs` that could not be read, and why.
void AppendUnread(std::string& text, const std::vector<std::string>& hrefs, const char* why) {
    // An empty list adds nothing, so the caller passes its lists unchecked.
    if (hrefs.empty())
        return;
    const std::size_t n = hrefs.size();
    text += "\n\n" + std::to_string(n) + (n == 1 ? " card on the server could not be read: " :
                                                   " cards on the server could not be read: ");
    for (std::size_t i = 0; i < n && i < kNamed; ++i)
        text += (i ? ", " : "") + hrefs[i];
    // With 12 hrefs the loop names ten and this adds " and 2 more"; with exactly ten it adds
    // nothing.
    if (n > kNamed)
        text += " and " + std::to_string(n - kNamed) + " more";
    text += ". ";
    // `why` must begin a sentence and carry no full stop, since a semicolon follows it.
    text += why;
    text += "; they stay on the server as they are.";
}

} // namespace

std::string SyncSummary(const SyncCounts& c) {
    std::string text;
    // Only the four moves are summed; conflicts and unread cards do not affect which opening is
    // chosen.
    if (c.uploaded + c.downloaded + c.deletedHere + c.deletedThere == 0)
        text = "The directory and the server were already the same.";
    else
        text = "Synchronized: " + std::to_string(c.uploaded) + " sent to the server, " +
               std::to_string(c.downloaded) + " taken from it, " + std::to_string(c.deletedThere) +
               " deleted there, " + std::to_string(c.deletedHere) + " deleted here" +
               (c.conflicts ? ", " + std::to_string(c.conflicts) + " changed on both sides." : ".");
    // Synchronize puts each unreadable href into just one of these three lists, so each is given a
    // single reason.
    AppendUnread(text, c.unreadable, "They have no name, company or mail address the directory could show");
    AppendUnread(text, c.inexact,
                 "Their text is not valid UTF-8 (or holds the replacement mark U+FFFD), so the directory cannot "
                 "read their values exactly and takes nothing of them, nor writes into them");
    AppendUnread(text, c.unsteady,
                 "The server gave them otherwise at each of two reads one after the other, so the directory "
                 "cannot tell what they hold and takes nothing of them, nor writes into them");
    return text;
}

} // namespace carddav
