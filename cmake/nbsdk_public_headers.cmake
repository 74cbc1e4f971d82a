# Installs the public headers (run by `cmake --install`, from the code that
# cmake/nbsdk_install.cmake adds). Starting from the entry headers, follows
# every #include "..." line through the source roots and installs each
# header found, at its include path below the destination.
#
#   NBSDK_HEADER_ROOTS        source roots, in the order the build searches them
#   NBSDK_HEADER_ENTRIES      include paths of the headers an application includes
#   NBSDK_HEADER_DESTINATION  include directory, relative to the install prefix
#
# A quoted include that none of the roots holds (a private or test header,
# or one generated into the build tree) stops the installation: an installed
# header must never name one.

cmake_policy(VERSION 3.25)
set(queue ${NBSDK_HEADER_ENTRIES})
set(found "")
while(queue)
  list(POP_FRONT queue header)
  if(header IN_LIST found)
    continue()
  endif()
  set(path "")
  foreach(root IN LISTS NBSDK_HEADER_ROOTS)
    if(EXISTS "${root}/${header}")
      set(path "${root}/${header}")
      break()
    endif()
  endforeach()
  if(NOT path)
    if(NOT DEFINED named_by_${header})
      set(named_by_${header} "the list of entries")
    endif()
    message(FATAL_ERROR "\"${header}\", included by ${named_by_${header}}, "
                        "is in none of ${NBSDK_HEADER_ROOTS}")
  endif()
  list(APPEND found ${header})
  set(path_of_${header} ${path})

  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT included IN_LIST found)
      list(APPEND queue ${included})
      if(NOT DEFINED named_by_${included})
        set(named_by_${included} ${header})
      endif()
    endif()
  endforeach()
endwhile()

list(SORT found)
foreach(header IN LISTS found)
  get_filename_component(subdir "${header}" DIRECTORY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${NBSDK_HEADER_DESTINATION}/${subdir}"
       TYPE FILE FILES "${path_of_${header}}")
endforeach()
