#pragma once
// The process-wide progress object: typed properties over fixed keys of the
// key-value store, the in-memory current mission, and the coin and gem
// change notifications.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace wh {

class Qor_SecretData {
public:
    // A parameterless listener. Two listeners are equal when they name the
    // same target object and the same operation (owner and tag).
    struct Listener {
        const void* owner = nullptr;
        const char* operation = "";
        std::function<void()> call;
        bool sameAs(const Listener& other) const;
    };

    // A listener list that changes by building a new list and swapping it
    // in with a compare-and-swap, retrying when another change came first.
    class ListenerList {
    public:
        ListenerList();
        void add(Listener listener);
        // Takes out the last entry equal to listener; nothing when there is none.
        void remove(const Listener& listener);
        void notifyAll() const;
        std::size_t size() const;

    private:
        // Read and swapped only through the std::atomic_* functions for
        // shared_ptr (std::atomic<std::shared_ptr> of GCC 12 releases its
        // lock with relaxed order after a read, which is a data race).
        std::shared_ptr<const std::vector<Listener>> list_;
    };

    // The single instance, created on first use (CurrentMission starts at 1).
    static Qor_SecretData& Instance();
    // The store the properties read and write; set by the program (and by
    // tests) before the first use. nullptr detaches it.
    static void useStore(KeyValueStore* store);

    static ListenerList allDaimondUpdate;
    static ListenerList allCashUpdate;

    int CurrentPlayer = 0;
    int CurrentMission = 1;

    int Coins() const;
    void Coins(int value);  // then notifies allCashUpdate (at commit, inside a transaction)
    int Gems() const;
    void Gems(int value);  // then notifies allDaimondUpdate
    int checkAd() const;
    void checkAd(int value);
    int finalPlayer() const;
    void finalPlayer(int value);
    int Mission() const;
    void Mission(int value);
    int MissionFlying() const;
    void MissionFlying(int value);
    int ModeID() const;
    void ModeID(int value);

    // a + b, stopping at the 32-bit limits instead of wrapping.
    static int Add(int a, int b);

    KeyValueStore& store() const;

private:
    Qor_SecretData() = default;
};

// A key made of a fixed prefix and numbers in plain decimal, with no separator:
// composedKey("colorPurchased", {3, 5}) is "colorPurchased35".
std::string composedKey(const std::string& prefix, std::initializer_list<int> numbers, const std::string& suffix = "");

}  // namespace wh
