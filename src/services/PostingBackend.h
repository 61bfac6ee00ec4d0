// What the platform backends (ads, game service) share: their answers reach the game later, on the
// main thread, through the services' host object; an answer still due when its backend has been
// replaced is dropped.
#pragma once

#include <functional>
#include <memory>

namespace services {

class PostingBackend {
public:
    virtual ~PostingBackend() = default;
    // Runs fn on the main thread after `seconds` of real time (0: the next frame).
    static void Post(float seconds, std::function<void()> fn);

protected:
    // Reads as expired once this backend is gone (replaced by another).
    std::weak_ptr<int> Alive() const { return life; }
    // As Post, dropped when this backend has been replaced by then.
    void PostHere(float seconds, std::function<void()> fn) {
        std::weak_ptr<int> alive = life;
        Post(seconds, [alive, fn = std::move(fn)] {
            if (!alive.expired()) fn();
        });
    }

private:
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

}  // namespace services
