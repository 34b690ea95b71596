#pragma once

#include <string>
#include <vector>

// One loopback sender as announced in its file.
struct ZvNdiAnnouncement
{
    std::string file;
    std::string name;
    std::string url;
    std::string groups;

    bool operator==(const ZvNdiAnnouncement &other) const
    {
        return file == other.file && name == other.name && url == other.url && groups == other.groups;
    }
};

// The folder where loopback senders announce themselves: one "<order>.src" file per sender, held
// under an exclusive lock for the sender's life, so files of senders that ended without
// withdrawing are recognised (and removed) by any reader.
class ZvNdiAnnounceDir
{
public:
    // $XDG_RUNTIME_DIR/zvndi (or /tmp/zvndi-<uid> without a runtime folder), created when
    // missing; empty when no private folder can be had.
    static std::string path();
    // Live announcements in announcement order; files of another user are passed over.
    static std::vector<ZvNdiAnnouncement> scan();
    // Writes the announcement's file (its name into file) and answers the descriptor that holds
    // it under lock, -1 on failure. Closing the descriptor after removing the file withdraws it.
    static int publish(const ZvNdiAnnouncement &announcement, std::string *file);
    // This machine's name as NDI shows it: upper case.
    static std::string machineName();
    // Comma-separated group lists share a group; an empty list is the group "public".
    static bool groupsMatch(const std::string &a, const std::string &b);
    static std::vector<std::string> splitGroups(const std::string &groups);
    // Announcement file text and its reading (bounded).
    static std::string format(const ZvNdiAnnouncement &announcement);
    static bool parse(const std::string &text, ZvNdiAnnouncement &announcement);
};
