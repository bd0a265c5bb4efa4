/* Loaded into the game by tools/legibility.py (LD_PRELOAD) so that "Save Quest" fails and the
   port shows its "Quest NOT saved": the rename that puts a new saved quest in place fails. */
#include <errno.h>
#include <stdio.h>

int rename(const char *from, const char *to) {
  (void)from;
  (void)to;
  errno = EACCES;
  return -1;
}
