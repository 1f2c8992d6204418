// The shared library is built from the objects of zorvanta_internal.
