/*
 * Holds the objects of a scene and keeps the build list from which scenes are loaded. A scene owns
 * its objects, roots and children alike, in one flat list whose order is creation or adoption
 * order. Load requests are checked against the build list and then queued in the engine's
 * internals; nothing is built or replaced at the time of the call. The engine later fetches the
 * builder by index through FindBuildScene.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/EngineInternals.h"
#include "platform/core/GameObject.h"

namespace ty {

Scene::Scene(std::string name, int buildIndex, Engine& engine)
    : name_(std::move(name)), buildIndex_(buildIndex), engine_(engine) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name), *this));
    objects_.back()->SetSceneOrder(engine_.NextSerial());
    return *objects_.back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (!go->transform().parent()) roots.push_back(go.get());
    return roots;
}

// Hands ownership to the caller: an object whose result is dropped is destroyed. An object that is
// not in this scene gives null. Passing the result to another scene's Adopt completes a move.
std::unique_ptr<GameObject> Scene::Extract(GameObject& go) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &go; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    objects_.erase(it);
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    // The object must not be null. It gets a fresh serial and goes to the end of the list, so
    // after a move it ranks behind the objects already here.
    go->SetSceneForMove(*this);
    go->SetSceneOrder(engine_.NextSerial());
    objects_.push_back(std::move(go));
}

void Scene::SetLoaded(bool l) {
    // Setting the same value again does nothing, so roots are refreshed on a real change of the
    // flag. The flag is stored first, so RefreshActive sees the new value.
    if (loaded_ == l) return;
    loaded_ = l;
    for (auto& go : objects_)
        if (!go->transform().parent()) go->RefreshActive();
}

// Moves the doomed objects out first, so that destructors see a consistent scene.
void Scene::RemoveDestroyed() {
    std::vector<std::unique_ptr<GameObject>> doomed;
    std::vector<std::unique_ptr<GameObject>> kept;
    kept.reserve(objects_.size());
    for (auto& go : objects_) (go->IsDestroyRequested() ? doomed : kept).push_back(std::move(go));
    // The kept list is back in place before any doomed object is freed, and it retains the
    // creation order.
    objects_ = std::move(kept);
    doomed.clear();
}

// --- SceneManager ---

namespace {
struct BuildEntry {
    std::string name;
    SceneBuilder builder;
};
std::map<int, BuildEntry>& BuildList() {
    // Function-local, so a scene registered during static initialisation finds the list already
    // constructed.
    static std::map<int, BuildEntry> list;
    return list;
}
}  // namespace

void SceneManager::SetBuildScene(int buildIndex, std::string name, SceneBuilder builder) {
    BuildList()[buildIndex] = BuildEntry{std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }

namespace detail {
// Used by the engine when a load reaches the front of the queue.
bool FindBuildScene(int buildIndex, std::string& name, SceneBuilder& builder) {
    auto it = BuildList().find(buildIndex);
    if (it == BuildList().end()) return false;
    // Name and builder are copied out, so registering the same index again does not disturb a
    // builder already fetched.
    name = it->second.name;
    builder = it->second.builder;
    return true;
}
}  // namespace detail

// An unknown index is a programming error of the caller: it throws, so the calling callback's
// log line names it, and nothing is queued.
static void CheckBuildIndex(int buildIndex) {
    if (!BuildList().count(buildIndex))
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex) + " in the build list");
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    CheckBuildIndex(buildIndex);
    auto op = std::make_shared<AsyncOperation>(buildIndex);
    Engine::Internals::PendingLoad load;
    load.op = op;
    load.buildIndex = buildIndex;
    Engine::Current().internals().loads.push_back(std::move(load));
    return op;
}

void SceneManager::LoadScene(int buildIndex) {
    CheckBuildIndex(buildIndex);
    Engine::Internals::PendingLoad load;
    load.op = std::make_shared<AsyncOperation>(buildIndex);
    load.buildIndex = buildIndex;
    // Marks the load as one without building frames. It still joins the same queue, behind earlier
    // requests.
    load.sync = true;
    Engine::Current().internals().loads.push_back(std::move(load));
}

// Needs a current engine with an active scene; HasActiveScene tests both.
Scene& SceneManager::GetActiveScene() { return *Engine::Current().internals().active; }
bool SceneManager::HasActiveScene() { return Engine::HasCurrent() && Engine::Current().internals().active; }
Scene& SceneManager::PersistentScene() { return *Engine::Current().internals().persistent; }

}  // namespace ty
