#pragma once
// The editor's side of the sync protocol, byte for byte, for tests: a TCP server on 127.0.0.1
// (a port of the system's choosing) that takes one demo at a time. Every wait is bounded, and
// while it waits it runs `pump`, the demo's side (the link's poll, or a frame), since the demo
// and the test share one thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How long any wait of a sync test may take: a deadline, not a pause, so generous for a loaded
// machine and the sanitizer build.
constexpr std::chrono::seconds syncPatience{20};

class EditorPeer {
public:
    using Pump = std::function<void()>;

    EditorPeer();
    ~EditorPeer();
    std::uint16_t port() const { return listeningPort; }

    // Waits for the demo to connect; false after the time limit.
    bool accept(const Pump& pump);
    // The next `size` bytes from the demo; fewer when the time limit passes or it closes first.
    std::vector<std::uint8_t> receive(std::size_t size, const Pump& pump);
    // Whatever the demo sent until it has been quiet for a moment.
    std::vector<std::uint8_t> drain();
    // Whether the demo closed its side, within the time limit.
    bool closedByDemo(const Pump& pump);
    // Sends the bytes; while the demo's buffers are full (a long stream of commands), pumps.
    void send(const std::vector<std::uint8_t>& bytes, const Pump& pump = [] {});
    void closeConnection();

    // The demo's greeting read and the editor's sent; then the `tracks` names it asks for, in
    // order. False when the demo sent anything else.
    bool handshake(const std::vector<std::string>& tracks, const Pump& pump);

    // Commands as the editor sends them.
    static std::vector<std::uint8_t> setKey(std::uint32_t track, std::uint32_t row, float value, std::uint8_t kind);
    static std::vector<std::uint8_t> deleteKey(std::uint32_t track, std::uint32_t row);
    static std::vector<std::uint8_t> setRow(std::uint32_t row);  // the demo sends its row so too
    static std::vector<std::uint8_t> pause(bool paused);
    static std::vector<std::uint8_t> saveTracks() { return {5}; }

private:
    int listening = -1;
    int connection = -1;
    std::uint16_t listeningPort = 0;
};
