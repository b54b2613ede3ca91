# Names that differ only in case, made from Linux: under Wine the second name
# opens the first file, so no Windows program can make them. M:\TWINS holds a
# CD root whose folder Manual has Index.html and index.html.
file(REMOVE_RECURSE ${TWINS})
file(MAKE_DIRECTORY ${TWINS}/CD/MENU ${TWINS}/CD/Manual)
file(WRITE ${TWINS}/CD/Manual/Index.html "<p>Contents</p>")
file(WRITE ${TWINS}/CD/Manual/index.html "<p>Index</p>")
file(WRITE ${TWINS}/CD/Manual/page.html "<p>Page</p>")
