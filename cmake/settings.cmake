# Build settings shared by the player and the authoring tool, so that one build of both agrees.
# They are texts in UTF-8 here; the build converts them to code page 1252.
set(ZIBEL_PACKAGE_KEY "Zibel-clé-2026-quiz!!" CACHE STRING
    "Cipher key of quiz packages: 21 characters of code page 1252, one of them outside ASCII")
set(ZIBEL_LINK_TEXT "http://zibel.test" CACHE STRING
    "Header link of every quiz (at most 24 characters; about 17 fit the header's link label)")
set(ZIBEL_FOOTER_TEXT "Zibel, lecteur de quiz" CACHE STRING
    "Footer text of every quiz (at most 42 characters)")
