# Build settings shared by the player and the authoring tool, so that one build of both agrees.
# They are texts in UTF-8 here; the build converts them to code page 1252.
set(ZIBEL_PACKAGE_KEY "Zibel-clé-2026-quiz!!" CACHE STRING
    "Cipher key of quiz packages: 21 characters of code page 1252 (also the text shown when a quiz has no package)")
set(ZIBEL_LINK_TEXT "https://zibel.example" CACHE STRING
    "Header link of every quiz (at most 24 characters)")
set(ZIBEL_FOOTER_TEXT "Zibel, lecteur de quiz" CACHE STRING
    "Footer text of every quiz (at most 42 characters)")
