/*
 * Keeps the object tree in order and works out world values from local ones. Only local position,
 * rotation and scale are stored; world values are computed on each call by walking up the parents,
 * and the world setters convert back through the parent. Each object is owned by exactly one list,
 * its parent's children or its scene's roots, and sibling order is simply the order in that list.
 * SetParent ties both halves together: it reads the world values, moves the ownership, then writes
 * local values that fit the new parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// The vector that owns this object: its parent's children or its scene's roots.
std::vector<std::unique_ptr<GameObject>>& Transform::OwnerList(GameObject* g) {
    if (g->parent_) return g->parent_->children_;
    return g->scene()->roots_;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return ch[static_cast<size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    auto& list = OwnerList(gameObject());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = OwnerList(gameObject());
    int from = GetSiblingIndex();
    // After clamping, the index is the place in the finished list. Moving A from 0 to 2 in [A, B,
    // C, D] first leaves [B, C, D], then gives [B, C, A, D], so no correction for the removed item
    // is needed.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    auto item = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(item));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(OwnerList(gameObject()).size()) - 1);
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Goes down one name at a time and takes the first living child that matches, without trying a
// later sibling of the same name if the rest of the path fails. An empty path gives this transform
// itself.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* cur = gameObject();
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children())
            if (ch->IsAlive() && ch->name() == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur->transform();
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk begins at this transform, so it counts as a child of itself. A null ancestor gives
    // false.
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    Transform* p = parent();
    // The parent's matrix stands on the left, so a point goes through the local transform first.
    // Nothing is cached: each call costs one step per ancestor.
    return p ? p->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->localToWorldMatrix().MultiplyPoint(localPosition) : localPosition;
}

void Transform::set_position(Vector3 pos) {
    Transform* p = parent();
    localPosition = p ? p->worldToLocalMatrix().MultiplyPoint(pos) : pos;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::set_rotation(Quaternion q) {
    Transform* p = parent();
    // Solves parent * local = q for local. Normalizing keeps rounding errors from building up.
    localRotation = p ? (p->rotation().inverse() * q).normalized() : q;
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    // Multiplies the scales axis by axis and leaves rotations out, so it is only approximate under
    // rotated parents with uneven scale.
    return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

void Transform::Rotate(Vector3 e) {
    localRotation = (localRotation * Quaternion::Euler(e)).normalized();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* g = gameObject();
    GameObject* np = newParent ? newParent->gameObject() : nullptr;
    // Nothing to do if the parent stays the same, except for an object without a parent that is
    // not yet registered with a scene.
    if (np == g->parent() && (np || g->scene_)) return;
    for (GameObject* a = np; a; a = a->parent())
        if (a == g) return;  // never under its own descendant
    // These depend on the present parent, so they have to be read before the move.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* targetScene = g->scene();
    auto& from = OwnerList(g);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == g; });
    // Taken out of the list before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    if (np) {
        g->parent_ = np;
        // Only a root keeps its own scene pointer; a child has none.
        g->scene_ = nullptr;
        np->children_.push_back(std::move(owned));
    } else {
        g->parent_ = nullptr;
        g->scene_ = targetScene ? targetScene : SceneManager::GetActiveScene();
        g->scene_->roots_.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        set_position(wp);
        set_rotation(wr);
        // A world scale of 6 under a parent scale of 2 becomes a local 3. On an axis where the
        // parent's scale is 0 no local value can restore it, so the world scale is kept and the
        // division avoided.
        Vector3 ps = np ? np->transform()->lossyScale() : Vector3::one();
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                      ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // The new ancestors may be active where the old ones were not, or the other way round.
    g->RefreshActive(np ? np->activeInHierarchy() : true);
}

void Transform::Properties(PropertyVisitor& v) {
    Vector3 e = localRotation.eulerAngles();
    const Vector3 before = e;
    v("position", localPosition);
    v("rotation", e);
    v("scale", localScale);
    // Written back only if the visitor changed the angles. Going through Euler angles and back is
    // not exact, so merely reading the properties would otherwise alter the rotation.
    if (!(e == before)) localRotation = Quaternion::Euler(e);
}

}  // namespace engine
