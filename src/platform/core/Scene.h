#pragma once
// Scenes and the build list.
//
// A scene is built by a builder function registered in the build list under its build index
// (0 boot, 1 menu, 2 level). LoadSceneAsync(i) returns an operation whose progress rises towards
// 0.9 while the builder's scene is made over a few frames; it then waits until the Engine's
// scene-commit phase, where the new scene replaces every object of the old one except those kept
// across loads (DontDestroyOnLoad), its objects are awoken in creation order, and isDone turns
// true. Only one scene is active at a time; the kept objects live in a scene of their own.
// Loads requested while one is pending are queued and run one after the other, in request order
// (a later request does not cancel an earlier one). A builder that throws is logged; its scene is
// dropped, the current one stays, and that operation never completes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ty {

class GameObject;
class Engine;

class Scene {
public:
    Scene(std::string name, int buildIndex, Engine& engine);
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    Engine& engine() const { return engine_; }

    // Creates a root object in this scene. Objects created while the scene is being built wait
    // for activation before they receive any callback.
    GameObject& CreateObject(std::string name);
    // Root objects in creation order (children hang below them).
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object of the scene, roots and children, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Engine internals.
    void SetLoaded(bool l);
    std::unique_ptr<GameObject> Extract(GameObject& go);
    void Adopt(std::unique_ptr<GameObject> go);
    void RemoveDestroyed();

private:
    std::string name_;
    int buildIndex_;
    Engine& engine_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // When false, the load stops at 0.9 until set true (the default is true).
    bool allowSceneActivation = true;
    int buildIndex() const { return buildIndex_; }

    // Engine internals.
    explicit AsyncOperation(int buildIndex) : buildIndex_(buildIndex) {}
    void SetProgress(float p) { progress_ = p; }
    void SetDone() { done_ = true; progress_ = 1.0f; }

private:
    int buildIndex_;
    float progress_ = 0.0f;
    bool done_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// Static facade over the running Engine's scenes, in the style game code expects.
class SceneManager {
public:
    // Build list: index → (name, builder). Registering the same index again replaces it.
    static void SetBuildScene(int buildIndex, std::string name, SceneBuilder builder);
    static int sceneCountInBuildSettings();

    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Synchronous load: the new scene replaces the old one at the next scene-commit phase with no
    // frames of building in between (used at program start).
    static void LoadScene(int buildIndex);

    // Before the first load commits, the active scene is an empty unnamed one (build index -1).
    static Scene& GetActiveScene();
    static bool HasActiveScene();
    // The scene that holds objects kept across loads.
    static Scene& PersistentScene();
};

}  // namespace ty
