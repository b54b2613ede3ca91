/* MENU.EXE in three sections: code, constants and imports in .text, the
   zeroed state in .bss, the resources in .rsrc. Three section headers leave
   the headers in one 512-byte block, and one section of code and data pads
   once where three did. The import address table lies in read-only memory,
   as with other linkers: the loader opens it for its writes. */
OUTPUT_FORMAT(pei-i386)
SECTIONS
{
  . = SIZEOF_HEADERS;
  . = ALIGN(__section_alignment__);
  .text __image_base__ + __section_alignment__ :
  {
    *(.text)
    *(SORT(.text$*))
    *(.text.*)
    /* Nothing runs static constructors without the C runtime. */
    __ctors_start = .;
    KEEP (*(.ctors)) KEEP (*(.ctor)) KEEP (*(.init_array*))
    ASSERT (. == __ctors_start, "MENU.EXE would need static constructors");
    *(.rdata)
    *(SORT(.rdata$*))
    . = ALIGN(4);
    /* The import directories are found by these names, which the default
       script gives through an output section of its own called .idata. */
    ".idata$2" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    LONG (0); LONG (0); LONG (0); LONG (0); LONG (0);
    ".idata$4" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$4))
    ".idata$5" = ABSOLUTE(. - __image_base__);
    __IAT_start__ = .;
    KEEP (SORT(*)(.idata$5))
    __IAT_end__ = .;
    ".idata$6" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$6))
    KEEP (SORT(*)(.idata$7))
  }
  .bss BLOCK(__section_alignment__) :
  {
    __data_start = .;
    *(.data) *(.data2) *(SORT(.data$*))
    ASSERT (. == __data_start, "MENU.EXE keeps its state zeroed, in .bss");
    *(.bss)
    *(COMMON)
  }
  /DISCARD/ :
  {
    *(.debug$S) *(.debug$T) *(.debug$F) *(.drectve) *(.note.GNU-stack) *(.gnu.lto_*)
  }
  .rsrc BLOCK(__section_alignment__) : SUBALIGN(4)
  {
    KEEP (*(.rsrc))
    KEEP (*(.rsrc$*))
  }
}
