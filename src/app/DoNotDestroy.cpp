/*
 * Marks its object persistent in Awake, so attaching the component is enough.
 */
#include "app/DoNotDestroy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

TILERISE_COMPONENT(DoNotDestroy);

void DoNotDestroy::Awake() { engine::DontDestroyOnLoad(gameObject()); }
