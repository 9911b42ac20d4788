/*
 * Awake activates the referenced environment, which must be assigned because it is dereferenced
 * directly.
 */
#include "level_objects/EnvironmentActivator1.h"

#include "platform/core/Inspector.h"

void EnvironmentActivator1::Awake() { environment->SetActive(true); }

TY_REFLECT(EnvironmentActivator1) { r.Field("environment", &EnvironmentActivator1::environment); }
