#include "engine/core/World.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Systems.h"

#include <algorithm>

namespace engine {

namespace {
// These numbers index kListBits, lists_ and each component's listSlot_, so the order of the bits
// below must match them.
constexpr int kUpdateList = 0, kLateList = 1, kFixedList = 2, kPauseList = 3;
constexpr int kLists = 4;
constexpr uint32_t kListBits[kLists] = {Behaviour::kUpdate, Behaviour::kLateUpdate, Behaviour::kFixedUpdate,
                                        Behaviour::kApplicationPause};
} // namespace

World& World::get() {
    return Systems::get<World>();
}

World::World()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    // Without this flag activate() would ignore objects placed in these scenes.
    active_->live_ = true;
    persistent_->live_ = true;
}

World::~World() {
    clear();
}

void World::List::add(Behaviour* b, int& slot) {
    // A slot of 0 or more means the behaviour is already listed, so adding it twice has no effect.
    if (slot >= 0) return;
    slot = static_cast<int>(items.size());
    items.push_back(b);
}

void World::List::remove(int& slot) {
    if (slot < 0) return;
    // Left as a null entry instead of erased: a walk in progress keeps its indices, and no
    // neighbour is skipped or called twice.
    items[static_cast<size_t>(slot)] = nullptr;
    ++holes;
    slot = -1;
}

// Closes the holes in place, keeping the call order and correcting each slot: [A, null, C] becomes
// [A, C], and C's slot goes from 2 to 1.
void World::List::compact(int listIndex) {
    if (holes == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < items.size(); ++r)
        if (Behaviour* b = items[r]) {
            items[w] = b;
            b->listSlot_[listIndex] = static_cast<int>(w);
            ++w;
        }
    items.resize(w);
    holes = 0;
}

void World::enableComponent(Component& c) {
    if (c.live_ || c.destroyPending_) return;
    c.live_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c))
        for (int i = 0; i < kLists; ++i)
            if (c.entryMask_ & kListBits[i]) lists_[i].add(b, c.listSlot_[i]);
    // Start runs once in a component's life, and startQueued_ keeps quick off-and-on switching
    // from queuing it twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
    }
    // Called last, when the lists and flags are complete, so a component that disables itself here
    // is taken out again properly.
    c.onEnable();
}

void World::disableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    for (int i = 0; i < kLists; ++i)
        lists_[i].remove(c.listSlot_[i]);
    c.onDisable();
}

// Wakes and enables the object's own components before going down to its children. Each callback
// may switch the object off, so its state is tested again after every one, and the rest of the
// walk is dropped if it did.
void World::activate(Object& o) {
    if (!o.activeInHierarchy() || !o.scene_ || !o.scene_->live_) return;
    // Components may be added while this runs: iterate by index.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyPending_) continue;
        if (!c.awoken_) {
            // Set before the call, so an awake that activates the object again does not run twice.
            c.awoken_ = true;
            c.awake();
        }
        if (!o.activeInHierarchy()) return; // switched off by its own awake
        if (c.enabled_) enableComponent(c);
        if (!o.activeInHierarchy()) return;
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        Object& child = *o.children_[i];
        if (child.activeSelf_) activate(child);
        if (!o.activeInHierarchy()) return;
    }
}

void World::deactivate(Object& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        disableComponent(c);
        // Done for every behaviour, including those that were already disabled and for which
        // disableComponent() did nothing.
        if (auto* b = dynamic_cast<Behaviour*>(&c)) scheduler_.stopAll(*b);
    }
    for (size_t i = 0; i < o.children_.size(); ++i)
        if (o.children_[i]->activeSelf_) deactivate(*o.children_[i]);
}

void World::queueDestroy(Object& o) {
    if (o.destroyPending_) return;
    o.destroyPending_ = true;
    // The queue holds a Ref, which tests empty if the object dies earlier, for example together
    // with its parent.
    destroyObjects_.emplace_back(&o);
}

void World::queueDestroy(Component& c) {
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    destroyComponents_.emplace_back(&c);
}

void World::destroyComponentNow(Component& c) {
    disableComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        scheduler_.stopAll(*b);
        scheduler_.cancel(*b);
    }
    // onDestroy is paired with awake: a component that was never activated gets neither.
    if (c.awoken_) c.onDestroy();
}

void World::destroyNow(Object& o) {
    // Disabled first (while the hierarchy is whole), then destroyed children first.
    if (o.scene_ && o.scene_->live_ && o.activeInHierarchy()) deactivate(o);
    o.destroyPending_ = true;
    std::vector<Object*> stack{&o};
    std::vector<Object*> order;
    // Lists parents before their descendants; the loop below reads it backwards. For A with
    // children B and C, order is A, C, B, and destruction runs B, C, A.
    while (!stack.empty()) {
        Object* cur = stack.back();
        stack.pop_back();
        order.push_back(cur);
        for (auto& ch : cur->children_)
            stack.push_back(ch.get());
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (auto& c : (*it)->components_)
            destroyComponentNow(*c);
    // Frees the whole subtree, so neither `o` nor anything below it may be used after this.
    o.detach().reset();
}

void World::flushDestroyed() {
    // Destruction can queue more destruction: loop until nothing is left.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // Taken out of the member first, because onDisable and onDestroy may queue more while this
        // batch is walked; those wait for the next pass.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            destroyComponentNow(*c);
            auto& list = c->object_->components_;
            // Looked up only now, as the callbacks above may have changed the component list.
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs)
            if (Object* o = ref.get()) destroyNow(*o);
    }
    for (int i = 0; i < kLists; ++i)
        lists_[i].compact(i);
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const Ref<Component>& c) { return !c; }),
                        pendingStart_.end());
}

void World::replaceActiveScene(std::unique_ptr<Scene> scene) {
    // Called while the old scene is still whole, before anything in it is disabled.
    if (onSceneUnloading) onSceneUnloading(*active_);
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::make_unique<Scene>(old->name(), old->buildIndex()); // placeholder while unloading
    // Unload: every object of the old scene is disabled and destroyed now.
    while (!old->roots_.empty()) {
        Object* r = old->roots_.back().get();
        destroyNow(*r);
    }
    // Starts queued for destroyed components must not run.
    pendingStart_.clear();
    // The queue was emptied as a whole, so starts still owed to kept objects are put back. Their
    // startQueued_ is still set, and enableComponent() would therefore never queue them again.
    for (auto& r : persistent_->roots_) {
        std::vector<Object*> stack{r.get()};
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            for (auto& c : o->components_)
                if (c->startQueued_ && !c->started_) pendingStart_.emplace_back(c.get());
            for (auto& ch : o->children_)
                stack.push_back(ch.get());
        }
    }
    for (int i = 0; i < kLists; ++i)
        lists_[i].compact(i);
    active_ = std::move(scene);
    // Must come before the activation below, which does nothing in a scene that is not live.
    active_->live_ = true;
    // A root may move itself to the kept objects while it starts: go by a snapshot of the roots.
    std::vector<Ref<Object>> roots;
    for (auto& r : active_->roots_)
        roots.emplace_back(r.get());
    // An earlier root's awake may have destroyed or switched off a later one, so each is checked
    // when its turn comes.
    for (auto& ref : roots)
        if (Object* r = ref.get(); r && r->activeSelf_ && !r->destroyPending_) activate(*r);
}

void World::runStarts() {
    // Starts can enable more components: run until none is pending.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i].get();
            if (!c) continue; // destroyed before it could start
            // Cleared even if the component turns out to be disabled, so that enabling it later
            // can queue it again.
            c->startQueued_ = false;
            if (c->started_ || c->destroyPending_) continue;
            if (!c->live_) continue; // starts when it is first enabled
            // Set before the call, so a component that switches itself off and on in start() is
            // not queued a second time.
            c->started_ = true;
            c->start();
        }
    }
}

void World::runList(List& list, void (Behaviour::*fn)()) {
    // The count is fixed at the start: behaviours added during the walk go to the end and wait for
    // the next one. Access is by index because such an addition may reallocate the vector.
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = list.items[i]; b && b->started_)
            (b->*fn)(); // switched on mid-frame: from its start
}

void World::runPhysicsSteps() {
    runList(lists_[kFixedList], &Behaviour::fixedUpdate);
}

void World::runFrame() {
    // Starts come first, so a behaviour enabled before this frame gets its start and its first
    // update in the same frame.
    runStarts();
    runList(lists_[kUpdateList], &Behaviour::update);
}

void World::runAfterFrame() {
    runList(lists_[kLateList], &Behaviour::lateUpdate);
}

void World::runApplicationPause(bool paused) {
    const auto& items = lists_[kPauseList].items;
    // Unlike runList(), this also reaches behaviours that have not started yet, and those added
    // during the walk, as the size is read again each time.
    for (size_t i = 0; i < items.size(); ++i)
        if (Behaviour* b = items[i]) b->onApplicationPause(paused);
}

size_t World::updateCount() const {
    // Holes are not behaviours: 5 entries with 2 holes count as 3.
    return lists_[kUpdateList].items.size() - lists_[kUpdateList].holes;
}

void World::clear() {
    if (onSceneUnloading) onSceneUnloading(*active_);
    while (!persistent_->roots_.empty())
        destroyNow(*persistent_->roots_.back());
    while (!active_->roots_.empty())
        destroyNow(*active_->roots_.back());
    // Emptied after the scenes, since the onDestroy calls above may have queued more work for
    // objects that are now gone.
    destroyObjects_.clear();
    destroyComponents_.clear();
    pendingStart_.clear();
    for (int i = 0; i < kLists; ++i)
        lists_[i].compact(i);
    scheduler_.clear();
}

} // namespace engine
