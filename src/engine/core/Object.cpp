/*
 * Numbers objects from 1 upwards and gives each its own token.
 */
#include "engine/core/Object.h"

namespace engine {

static uint64_t gNextId = 1;

Object::Object() : id_(gNextId++), token_(std::make_shared<int>(0)) {}
Object::~Object() = default;

}  // namespace engine
