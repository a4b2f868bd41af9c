// The compilation unit that makes a shared precompiled header; it holds nothing else.
