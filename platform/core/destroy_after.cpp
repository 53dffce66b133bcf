#include "platform/core/destroy_after.h"
#include "platform/core/registry.h"

#include "platform/core/engine.h"

namespace bookar {

void DestroyAfter::describe(TypeBuilder<DestroyAfter>& type) {
    type.name("DestroyAfter").field("seconds", &DestroyAfter::seconds);
}

void DestroyAfter::onCreate() { engine().destroy(gameObject(), seconds); }

}  // namespace bookar
