#pragma once
// EngineObject: the common face scripts see of the engine's objects, the base
// host type of nodes, attachments (every component) and assets (text assets,
// clips, textures, shaders, materials, meshes, animation clips). They share no
// C++ base but Object, so its members dispatch on the object's class and
// call the engine's own operations:
//
//   name               a node's, an attachment's node's, an asset's
//   GetInstanceID()    the same number for the same object while it lives
//   ToString()         "name (Type)", "null" once destroyed
//   Destroy(o, delay)  a node or attachment as World::destroy; a texture at
//                      once; any other asset is freed when nothing holds it
//                      and refusing to destroy it is an argument error
//   Instantiate(o)     a copy of a node (or template), or of an attachment's
//                      node with the copy's matching attachment
//   DontDestroyOnLoad  a node's (or an attachment's node's) tree is kept
//                      across scene loads; assets are never unloaded by one
//   isAlive(o)         false for none and for a destroyed object

#include "core/host_type.h"

namespace zoka::engine {

const HostType& engineObjectType();

}  // namespace zoka::engine
