// On the include path of the engine core, the game and the program, ahead of the system's
// headers: the platform libraries belong to the backends.
#error "<GLES3/gl3.h> belongs to the backend in engine/render/gl; use the engine's own interface"
