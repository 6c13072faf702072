# Read by cpack before it builds the package: the archives' members carry the time of the sources.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ARRANGE_SOURCE_DATE_EPOCH}")
