// The precompiled headers are made from this empty file (see cmake/Zurered.cmake).
