// Compiled only to make the precompiled header the tests of a folder share.
